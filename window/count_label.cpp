#include "count_label.h"

#include <QPainter>
#include <QStyle>

CountLabel::CountLabel(QWidget *parent)
    : QLabel(parent)
{}

QFont CountLabel::fittedFont() const
{
    QFont fitted = font();
    const int room = contentsRect().width();
    const int needed = fontMetrics().horizontalAdvance(text());
    if (needed <= room)
        return fitted;
    // Glyph widths do not scale exactly with the size: shrink until the text fits.
    qreal size = fitted.pointSizeF() * room / needed;
    for (; size > 1; size -= 0.25) {
        fitted.setPointSizeF(size);
        if (QFontMetrics(fitted).horizontalAdvance(text()) <= room)
            break;
    }
    return fitted;
}

void CountLabel::paintEvent(QPaintEvent *event)
{
    const QFont fitted = fittedFont();
    if (fitted == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setFont(fitted);
    // On the line where the label's own font would stand, at its foot, so the smaller digits
    // stay in line with the captions.
    QRect line = contentsRect();
    line.setHeight(fontMetrics().height());
    const int placing
        = static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignBottom);
    style()->drawItemText(&painter, line, placing, palette(), isEnabled(), text(),
                          foregroundRole());
}
