#include "window/count_label.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

// Assistive technologies read a value label by its caption and its value together ("Moves: 8"),
// since a screen reader reads a label by its name alone: the widget's accessible name is the
// caption, and the value is the whole count, also where the label shows only its end. The
// caption labels it too, as its buddy. A note is part of the description.
class CountLabelAccessible : public QAccessibleWidget
{
public:
    explicit CountLabelAccessible(CountLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto *label = static_cast<const CountLabel *>(widget());
        const QString caption = label->accessibleName();
        if (t == QAccessible::Value || (t == QAccessible::Name && caption.isEmpty()))
            return label->text();
        if (t == QAccessible::Name && !label->text().isEmpty())
            return caption + QLatin1Char(' ') + label->text();
        if (t == QAccessible::Description && !label->note().isEmpty()) {
            const QString description = QAccessibleWidget::text(t);
            return description.isEmpty() ? label->note()
                                         : description + QLatin1Char('\n') + label->note();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *countLabelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("CountLabel") && object && object->isWidgetType())
        return new CountLabelAccessible(static_cast<CountLabel *>(object));
    return nullptr;
}

// A figure drawn smaller than this share of the label's font is no longer read at a glance.
constexpr qreal smallestShare = 0.8;

} // namespace

CountLabel::CountLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool isInstalled = (QAccessible::installFactory(countLabelAccessible), true);
    Q_UNUSED(isInstalled);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CountLabel::setValue(const QString &value)
{
    if (value == text())
        return;
    setText(value);
    updateMouse();
    // A label tells of its new text only while it has no name of its own; this one's name holds
    // the value. A screen reader speaks no change of a name away from the focus: the window
    // announces a run's results once, at its end.
    if (!accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void CountLabel::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    updateMouse();
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

QFont CountLabel::fittedFont() const
{
    const int room = contentsRect().width();
    if (fontMetrics().horizontalAdvance(text()) <= room)
        return font();
    QFont smaller = font();
    smaller.setPointSizeF(font().pointSizeF() * smallestShare);
    if (QFontMetrics(smaller).horizontalAdvance(text()) <= room)
        return smaller;
    return font();
}

QString CountLabel::shownText() const
{
    return QFontMetrics(fittedFont()).elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

QString CountLabel::fullToolTip() const
{
    QStringList parts;
    if (shownText() != text())
        parts << text();
    if (!m_note.isEmpty())
        parts << m_note;
    return parts.join(QLatin1Char('\n'));
}

QRect CountLabel::widened(QRect place, int needed, int rightmost)
{
    if (place.width() < needed)
        place.setRight(std::max(place.right(), std::min(rightmost, place.left() + needed - 1)));
    if (place.width() < needed)
        place.setLeft(place.right() + 1 - needed);
    return place;
}

bool CountLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = fullToolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
        return true;
    }
    return QLabel::event(event);
}

void CountLabel::paintEvent(QPaintEvent *event)
{
    const QFont fitted = fittedFont();
    const QString shown = shownText();
    if (fitted == font() && shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted);
    // On the line where the label's own font would stand, at its foot, so that smaller digits
    // stay in line with the captions.
    QRect line = contentsRect();
    line.setHeight(fontMetrics().height());
    const int placing
        = static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignBottom);
    style()->drawItemText(&painter, line, placing, palette(), isEnabled(), shown, foregroundRole());
}

void CountLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateMouse();
}

void CountLabel::updateMouse()
{
    setAttribute(Qt::WA_TransparentForMouseEvents, fullToolTip().isEmpty());
}
