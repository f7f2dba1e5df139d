#include "core/numeric_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

} // namespace

double numericValue(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t numberStart = pos;
    const std::size_t integerEnd = skipDigits(text, pos);
    std::size_t end = integerEnd;
    std::size_t fractionEnd = integerEnd;
    if (end < text.size() && text[end] == '.') {
        fractionEnd = skipDigits(text, end + 1);
        end = fractionEnd;
    }
    const bool hasDigits = integerEnd > numberStart || fractionEnd > integerEnd + 1;
    if (!hasDigits)
        return 0.0;

    // Saturated: beyond a billion, any number of fewer than a billion digits is an infinity or 0
    // either way.
    long long exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t digits = end + 1;
        const bool negativeExponent = digits < text.size() && text[digits] == '-';
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
            ++digits;
        const std::size_t exponentEnd = skipDigits(text, digits);
        if (exponentEnd > digits) { // an "e" without digits is not part of the number
            for (std::size_t i = digits; i < exponentEnd && exponent < 1'000'000'000; ++i)
                exponent = exponent * 10 + (text[i] - '0');
            if (negativeExponent)
                exponent = -exponent;
            end = exponentEnd;
        }
    }

    // The digits without their point, scaled by the exponent: strtod reads a number without a
    // point alike in every locale (the point is what a locale changes, "1,5" where the comma is
    // the decimal separator), and it rounds correctly however many digits there are. A result
    // beyond a double is an infinity, below the smallest one 0, as the documentation says.
    std::string digits(text.substr(numberStart, integerEnd - numberStart));
    if (fractionEnd > integerEnd)
        digits.append(text.substr(integerEnd + 1, fractionEnd - integerEnd - 1));
    const long long fractionDigits
        = fractionEnd > integerEnd ? static_cast<long long>(fractionEnd - integerEnd - 1) : 0;
    digits += 'e' + std::to_string(exponent - fractionDigits);
    const double value = std::strtod(digits.c_str(), nullptr);
    return negative ? -value : value;
}

std::int32_t roundToInt32(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    const double nearest = std::nearbyint(value); // the default rounding mode sends halves to even
    if (nearest <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (nearest >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(nearest);
}
