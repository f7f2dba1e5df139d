#pragma once

#include <QColor>
#include <QPalette>

// What shows which control has the focus, where the style's own dotted rectangle is too faint to
// see: a line at least this many pixels thick, in a colour that stands out from what is around
// it by at least 3:1.
inline constexpr int focusLineWidth = 2;

// The contrast ratio of two colours, from 1 for the same to 21 for black on white, by the
// relative luminance of their sRGB components.
double contrastRatio(const QColor &one, const QColor &other);

// The palette's highlight where it stands out from both backgrounds by 3:1, or else its text
// colour, or else black or white, whichever stands out more.
QColor focusLineColor(const QPalette &palette, QPalette::ColorRole inside,
                      QPalette::ColorRole around);
