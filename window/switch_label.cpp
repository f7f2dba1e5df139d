#include "window/switch_label.h"

#include <QMouseEvent>

SwitchLabel::SwitchLabel(QWidget *parent)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void SwitchLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void SwitchLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the label before its release is no click.
    const bool isClick = m_pressed && event->button() == Qt::LeftButton
                         && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (isClick)
        emit clicked();
}

void SwitchLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click arrives as this event; the release after it is no click.
    m_pressed = false;
    event->accept();
}
