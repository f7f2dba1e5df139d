#pragma once

#include <cstdint>
#include <limits>

// Counts of the level stay at the largest 16-bit value instead of wrapping on oversized input.
inline void countUp(std::int16_t &count)
{
    if (count < std::numeric_limits<std::int16_t>::max())
        ++count;
}

inline std::int16_t narrow16(int value)
{
    return static_cast<std::int16_t>(value);
}
