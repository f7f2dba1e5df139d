#include "window/message_box.h"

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
        place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() - place.width())));
        place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() - place.height())));
    }
    dialog->move(place.topLeft());
}

void MessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    if (!event->spontaneous())
        centreOnParentWindow(this);
}
