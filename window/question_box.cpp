#include "window/question_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

QuestionBox::QuestionBox(const QString &message, const QString &title, QWidget *parent)
    : MessageBox(QMessageBox::NoIcon, title, message, QMessageBox::Yes | QMessageBox::No, parent,
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    // A screen reader reads an alert by its description; the message is otherwise only in a
    // label inside it.
    setAccessibleDescription(message);
    setDefaultButton(QMessageBox::Yes);
    // A message box adds the system menu and the close button to the flags it is given, also
    // while it sets itself up; the question has a title and its two buttons only, and stays with
    // the window that asks it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (parent)
        parent->window()->installEventFilter(this);
}

bool QuestionBox::askedYes()
{
    return exec() == QMessageBox::Yes;
}

// A window manager may offer to minimize the question whatever its flags say (Openbox does). The
// question then takes its window along, as a desktop minimizes a program with its dialog, and
// comes back with the window, still to be answered.
void QuestionBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    if (QWidget *asker = parentWidget())
        asker->window()->showMinimized();
}

bool QuestionBox::eventFilter(QObject *watched, QEvent *event)
{
    const QWidget *asker = parentWidget();
    if (event->type() == QEvent::WindowStateChange && asker && watched == asker->window()
        && !asker->window()->isMinimized() && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            showNormal();
            raise();
            activateWindow();
        });
    }
    return QMessageBox::eventFilter(watched, event);
}

void QuestionBox::closeEvent(QCloseEvent *event)
{
    event->ignore();
    button(QMessageBox::No)->click();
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
