// The level reader on any text: the input is read as one level and then, on the same checker,
// the text after its first NUL byte as a second one, so that nothing of a read may survive into
// the next.
#include "fuzz/analysis_invariants.h"
#include "headless/headless_analysis.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t cut = input.find('\0');
    HeadlessAnalysis app;
    for (std::string_view level : {input.substr(0, cut), input.substr(cut + 1)}) {
        const int mannRow = app.logic.MannRow;
        const int mannCol = app.logic.MannCol;
        app.view.SetText(Field::txtGivenMap, std::string(level));
        app.logic.ReadGivenMap();
        abortOnViolations(levelReadViolations(app.logic, level, mannRow, mannCol));
        if (cut == input.npos)
            break;
    }
    return 0;
}
