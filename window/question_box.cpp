#include "question_box.h"

#include <QCloseEvent>
#include <QKeyEvent>

QuestionBox::QuestionBox(const QString &message, const QString &title, QWidget *parent)
    : QMessageBox(QMessageBox::NoIcon, title, message, QMessageBox::Yes | QMessageBox::No, parent,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setTextFormat(Qt::PlainText);
    setDefaultButton(QMessageBox::Yes);
}

bool QuestionBox::askedYes()
{
    return exec() == QMessageBox::Yes;
}

void QuestionBox::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void QuestionBox::keyPressEvent(QKeyEvent *event)
{
    // A message box takes its No button as the escape button; here Escape answers nothing.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void QuestionBox::reject() {}
