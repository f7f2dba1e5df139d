/*
 * Shows a horizontal slider for a point in a solution, with an accessibility interface that
 * reports the slider's value text as its value while still giving the numeric value, range and
 * step. The constructor installs a factory once per process, and the factory builds that interface
 * for PointSlider objects. setValueText stores the text, copies it into the description and
 * announces a value change only when the text differs. Ctrl with Left or Right becomes a push-step
 * signal, mirrored in right-to-left layouts, and every other key goes to QSlider.
 */
#include "window/point_slider.h"

#include "window/focus_frame.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A slider whose value reads as the slider's value text; the numbers stay for those that step
// it.
class PointSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit PointSliderAccessible(PointSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {}

    // Hands out the value interface from this same object, so a screen reader can read and set the
    // slider; any other interface comes from the base widget.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return slider()->valueText();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    PointSlider *slider() const { return static_cast<PointSlider *>(widget()); }
};

// Qt asks each installed factory by class name, and null for any other class leaves the answer to
// other factories.
QAccessibleInterface *sliderAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PointSlider") && object && object->isWidgetType())
        return new PointSliderAccessible(static_cast<PointSlider *>(object));
    return nullptr;
}

} // namespace

PointSlider::PointSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    // The static initializer runs installFactory only at the first construction, however many
    // sliders are made.
    static const bool isInstalled = (QAccessible::installFactory(sliderAccessible), true);
    Q_UNUSED(isInstalled);
    setAccessibleName(QStringLiteral("Point in the solution"));
    setFocusPolicy(Qt::StrongFocus);
    setSingleStep(1);
    setPageStep(10);
}

void PointSlider::setValueText(const QString &text)
{
    // An equal text sends no event, so a screen reader hears of no change that did not happen.
    if (text == m_valueText)
        return;
    m_valueText = text;
    setAccessibleDescription(text);
    QAccessibleValueChangeEvent changed(this, value());
    QAccessible::updateAccessibility(&changed);
}

void PointSlider::keyPressEvent(QKeyEvent *event)
{
    const bool isPushStep = event->modifiers() == Qt::ControlModifier
                            && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    if (!isPushStep) {
        QSlider::keyPressEvent(event);
        return;
    }
    event->accept();
    // Right asks for the next push unless the layout is right-to-left. In a right-to-left layout,
    // Right gives true != true, which is false, so the previous push is asked for.
    if ((event->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft))
        emit nextPushRequested();
    else
        emit previousPushRequested();
}

// The style's own focus rectangle is a faint dotted line, if any: a frame of the focus colour
// shows it.
void PointSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    // A pen of width w is centred on the path, so insetting the rectangle by w/2 keeps the whole
    // line inside the widget.
    const qreal half = focusLineWidth / 2.0;
    painter.setPen(
        QPen(focusLineColor(palette(), QPalette::Window, QPalette::Window), focusLineWidth));
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}
