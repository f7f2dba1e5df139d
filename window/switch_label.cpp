#include "window/switch_label.h"

#include "window/focus_frame.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A label's own interface is static text; this one is a button that can be pressed.
class SwitchLabelAccessible : public QAccessibleWidget
{
public:
    explicit SwitchLabelAccessible(SwitchLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            emit static_cast<SwitchLabel *>(widget())->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *switchLabelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("SwitchLabel") && object && object->isWidgetType())
        return new SwitchLabelAccessible(static_cast<SwitchLabel *>(object));
    return nullptr;
}

} // namespace

SwitchLabel::SwitchLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool isInstalled = (QAccessible::installFactory(switchLabelAccessible), true);
    Q_UNUSED(isInstalled);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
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

void SwitchLabel::keyPressEvent(QKeyEvent *event)
{
    // The keys that press a focused button; Enter is on the keypad. Held down, a key repeats no
    // switch.
    const int key = event->key();
    const bool isPress = (event->modifiers() | Qt::KeypadModifier) == Qt::KeypadModifier
                         && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
    if (!isPress) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        emit clicked();
}

// Under the caption, where the label's foot leaves room: a dotted line, as under a link, shows that
// it can be pressed; with the focus, a solid bar of the focus colour. A frame would cross the
// caption's first letter, and its top would run along the window's edge.
void SwitchLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    const QRect caption = contentsRect().intersected(
        QRect(contentsRect().topLeft(), QSize(fontMetrics().horizontalAdvance(text()), height())));
    QPainter painter(this);
    if (hasFocus()) {
        const QRect bar(caption.left(), caption.bottom() + 1 - focusLineWidth, caption.width(),
                        focusLineWidth);
        painter.fillRect(bar, focusLineColor(palette(), backgroundRole(), backgroundRole()));
        return;
    }
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    painter.drawLine(caption.bottomLeft(), caption.bottomRight());
}
