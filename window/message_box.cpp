/*
 * Places dialogs over their owner's window and gives the focus back when they close.
 * `centreOnParentWindow` centres the dialog's frame on the owner window's frame, then pulls it
 * inside the screen's free area. `FocusReturn` watches the dialog's own events, notes the focused
 * control at Show and restores it at Hide. `MessageBox` uses both.
 */
#include "window/message_box.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

void centreOnParentWindow(QWidget *dialog)
{
    if (!dialog->parentWidget())
        return;
    const QWidget *owner = dialog->parentWidget()->window();
    QRect place = dialog->frameGeometry();
    place.moveCenter(owner->frameGeometry().center());
    // A window partly off the screen must not take its dialog with it.
    if (const QScreen *screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // For example, with free area 0 to 1919 and a dialog 400 wide at left 1800, the left
        // becomes min(1800, 1519), so 1519; a dialog wider than the screen keeps its left edge on
        // screen.
        place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() - place.width())));
        place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
    }
    dialog->move(place.topLeft());
}

namespace {

class FocusReturn : public QObject
{
public:
    explicit FocusReturn(QDialog *dialog)
        : QObject(dialog)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Shown, the dialog has not taken the focus yet.
        if (event->type() == QEvent::Show)
            m_focused = QApplication::focusWidget();
        else if (event->type() == QEvent::Hide && m_focused) {
            m_focused->activateWindow();
            m_focused->setFocus(Qt::ActiveWindowFocusReason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A QPointer turns null if the control is destroyed while the dialog is open, so Hide then
    // skips it.
    QPointer<QWidget> m_focused;
};

} // namespace

void returnFocusOnClose(QDialog *dialog)
{
    // The dialog owns the filter and deletes it with itself.
    new FocusReturn(dialog);
}

MessageBox::MessageBox(Icon icon, const QString &title, const QString &text,
                       StandardButtons buttons, QWidget *parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    returnFocusOnClose(this);
}

void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // A spontaneous show comes from the window system, not from the program, and must not move a
    // dialog the user may have placed.
    if (!event->spontaneous())
        centreOnParentWindow(this);
}
