/*
 * Checks numericValue, which reads the number at the start of a text, and roundToInt32. The first
 * test pins down which prefixes count as a number and what overflow and underflow give. The second
 * test compares the bits of numericValue's result with a std::from_chars reference, over
 * hand-picked rounding edges and 20,000 texts from a fixed seed. The last test checks that
 * rounding sends halves to even and clamps to the 32-bit limits.
 */
#include "core/numeric_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

TEST(NumericText, ReadsTheNumberAtTheStart)
{
    const struct
    {
        const char *text;
        double value;
    } cases[] = {
        {"", 0},        {"abc", 0},     {"7", 7},      {"-5", -5},    {"+3", 3},
        {" \t 12", 12}, {"2.5", 2.5},   {".5", 0.5},   {"5.", 5},     {"1e2", 100},
        {"1E+2x", 100}, {"25e-1", 2.5}, {"1e", 1},     {"1e+", 1},    {"1,5", 1},
        {"1.2.3", 1.2}, {"- 5", 0},     {".", 0},      {"0x1A", 0},   {"inf", 0},
        {"nan", 0},     {"\n5", 0},     {"12abc", 12}, {"1e-400", 0}, {"-0.0", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(numericValue(c.text), c.value);
    }
    // A value beyond the double range gives an infinity of the text's sign. A digit too far below
    // it gives 0.
    EXPECT_EQ(numericValue("9e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue("-9e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue("0." + std::string(400, '0') + "1"), 0.0);
}

// The number as std::from_chars reads it, beyond a double an infinity or 0 by the place of its
// first digit: how the slow-down factor was read before the read had to build where from_chars
// lacks doubles. `number` is a whole number text, without blanks or sign.
double fromCharsValue(const std::string &number)
{
    // On result_out_of_range, from_chars leaves value unchanged, so the code below works out the
    // answer itself.
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc::result_out_of_range)
        return value;
    // The decimal place of the first nonzero digit, plus the exponent, decides the outcome. For
    // "0.0005e-400", point is 1 and first is 5, so place is -4, and -404 gives 0. For "123e400",
    // place is 3, and 403 gives infinity.
    const std::size_t exponentStart = std::min(number.find_first_of("eE"), number.size());
    const std::string mantissa = number.substr(0, exponentStart);
    const long long exponent
        = exponentStart < number.size() ? std::stoll(number.substr(exponentStart + 1)) : 0;
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    const long long place = first < point ? static_cast<long long>(point - first)
                                          : -static_cast<long long>(first - point);
    return place + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

TEST(NumericText, ReadsEveryNumberToTheSameBitsAsFromChars)
{
    std::vector<std::string> numbers = {
        "2.5000000000000000001",
        "2.4999999999999999999",
        "0.1",
        "1e-310",
        "2.4e-320",
        "4e-324",
        "2e-324",
        "2.4703282292062328e-324",
        "2.2250738585072011e-308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "9007199254740993",
        "100.49999999999999999999",
        "0e999",
        "1e308",
        "123456789012345678901234567890e-20",
        "." + std::string(30, '0') + "5e31",
    };
    // The fixed seed makes the same 20,000 texts come up on every run.
    std::mt19937 random(25);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        // The text gets 0 to 24 whole digits and, half the time, a point followed by 0 to 24 more
        // digits.
        std::string number = digits(static_cast<int>(random() % 25));
        if (random() % 2)
            number += '.' + digits(static_cast<int>(random() % 25));
        // A text with no digit, such as "" or ".", gets a '7' so that it is a number.
        if (number.find_first_of("0123456789") == std::string::npos)
            number += '7';
        // Half the exponents are below 30, and the other half reach up to 699 so that some texts
        // overflow or underflow.
        if (random() % 2)
            number += "e" + std::string(random() % 2 ? "-" : "")
                      + std::to_string(random() % 2 ? random() % 30 : random() % 700);
        numbers.push_back(number);
    }
    for (const std::string &number : numbers) {
        SCOPED_TRACE(number);
        // The bits are compared rather than the values, so even a one-unit difference in the last
        // place fails the case.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(numericValue(number)),
                  std::bit_cast<std::uint64_t>(fromCharsValue(number)));
    }
}

TEST(NumericText, RoundsHalvesToEvenAndClampsTo32Bits)
{
    const struct
    {
        double value;
        std::int32_t rounded;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {-2.5, -2},
        {0.4, 0},
        {99.6, 100},
        {1e12, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Values
        // beyond the int32 range, infinity included, give the nearest limit.
        EXPECT_EQ(roundToInt32(c.value), c.rounded);
    }
}
