// The numeric value of a slow-down text, and its rounding, on any text.
#include "fuzz/analysis_invariants.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    abortOnViolations(numericTextViolations({reinterpret_cast<const char *>(data), size}));
    return 0;
}
