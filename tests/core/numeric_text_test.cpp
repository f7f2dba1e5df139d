#include "core/numeric_text.h"

#include <gtest/gtest.h>

#include <limits>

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
    EXPECT_EQ(numericValue("9e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue("-9e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numericValue("0." + std::string(400, '0') + "1"), 0.0);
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
        EXPECT_EQ(roundToInt32(c.value), c.rounded);
    }
}
