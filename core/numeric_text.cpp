#include "core/numeric_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

    long long exponent = 0; // saturated: only its sign and rough size matter below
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

    // from_chars does not depend on the locale, unlike strtod, which reads "1,5" as 1.5 where
    // the comma is the decimal separator.
    double value = 0.0;
    const auto result = std::from_chars(text.data() + numberStart, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: the place of the first significant digit tells too large from too
        // small.
        const std::string_view digits = text.substr(numberStart, fractionEnd - numberStart);
        const std::size_t firstSignificant = digits.find_first_of("123456789");
        const std::size_t point = std::min(digits.find('.'), digits.size());
        const long long place = firstSignificant < point
                                    ? static_cast<long long>(point - firstSignificant)
                                    : -static_cast<long long>(firstSignificant - point);
        value = place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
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
