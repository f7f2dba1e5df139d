#pragma once

#include "window/message_box.h"

// A Yes/No question that can only be left by answering it. It asks for a title bar without
// buttons; a window manager that shows a close button all the same (Openbox does) gets No for
// it, the answer that keeps the solution as written, and Escape answers nothing. Minimized all
// the same, it takes the window along and comes back with it. Yes is the
// default, and there is no icon. Like every message box of the window, it opens centred on the
// window.
class QuestionBox : public MessageBox
{
    Q_OBJECT
public:
    QuestionBox(const QString &message, const QString &title, QWidget *parent);

    // Shows the box modally until it is answered; true for Yes.
    bool askedYes();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void reject() override;
};
