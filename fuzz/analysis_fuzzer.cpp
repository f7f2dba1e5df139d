// A whole analysis through the in-memory view, with the invariants checked after every replayed
// step and at the end; the input's layout is analysisCaseFromBytes's.
#include "core/pushtally.h"
#include "fuzz/analysis_case.h"
#include "fuzz/analysis_invariants.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Pushtally::calibrateStepDelay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    abortOnViolations(analysisViolations(analysisCaseFromBytes(input)));
    return 0;
}
