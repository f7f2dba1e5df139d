#pragma once

#include <cstdint>
#include <string_view>

// The number written at the start of a text: leading blanks and tabs are skipped, then an
// optional sign, decimal digits with at most one point, and an optional exponent ("e" or "E",
// an optional sign, digits). Reading stops at the first character that does not fit; a text
// that does not start with a number is 0. No other bases, no "inf" or "nan". A value too large
// for a double is an infinity of its sign.
double numericValue(std::string_view text);

// The nearest integer, halves to the even one (2.5 gives 2, 3.5 gives 4), clamped to the
// 32-bit range.
std::int32_t roundToInt32(double value);
