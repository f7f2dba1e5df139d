/*
 * Picks the colour of the focus line by contrast ratios, each found from the sRGB relative
 * luminance of two colours; the candidate's weaker contrast against the two backgrounds decides.
 */
#include "window/focus_frame.h"

#include <algorithm>
#include <cmath>

namespace {

double luminance(const QColor &colour)
{
    // Undoes the sRGB curve per component: 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    const auto linear = [](float component) {
        const double c = component;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
           + 0.0722 * linear(rgb.blueF());
}

constexpr double wantedContrast = 3.0;

} // namespace

double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    // The 0.05 keeps black finite: white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor focusLineColor(const QPalette &palette, QPalette::ColorRole inside,
                      QPalette::ColorRole around)
{
    const QColor backgrounds[] = {palette.color(inside), palette.color(around)};
    // A candidate counts only by its weaker contrast, so it must stand out from both backgrounds.
    const auto contrast = [&backgrounds](const QColor &colour) {
        return std::min(contrastRatio(colour, backgrounds[0]),
                        contrastRatio(colour, backgrounds[1]));
    };
    for (const QColor &candidate :
         {palette.color(QPalette::Highlight), palette.color(QPalette::WindowText)}) {
        if (contrast(candidate) >= wantedContrast)
            return candidate;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black wins.
    return contrast(black) >= contrast(white) ? black : white;
}
