// The fuzzers' seeds and every reproducer they found, kept under fuzz/seeds/<target> and
// fuzz/regressions/<target>, run through the same invariants as in the fuzz targets, so that a
// fixed fault stays fixed in a build without clang.
#include "fuzz/analysis_case.h"
#include "fuzz/analysis_invariants.h"
#include "headless/headless_analysis.h"
#include "tests/support/shared_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Check = std::function<std::vector<std::string>(const std::string &input)>;

void checkEveryInput(const std::string &target, const Check &check)
{
    int inputs = 0;
    for (const char *folder : {"seeds", "regressions"}) {
        const std::filesystem::path path
            = std::filesystem::path(PUSHTALLY_FUZZ_INPUTS) / folder / target;
        if (!std::filesystem::is_directory(path))
            continue;
        for (const auto &entry : std::filesystem::directory_iterator(path)) {
            SCOPED_TRACE(entry.path().string());
            EXPECT_THAT(check(readWholeFile(entry.path())), testing::IsEmpty());
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no inputs for " << target;
}

} // namespace

TEST(FuzzInputs, Analysis)
{
    checkEveryInput("analysis", [](const std::string &input) {
        return analysisViolations(analysisCaseFromBytes(input));
    });
}

// As the level reader's fuzz target reads them: the text up to its first NUL byte, then on the
// same checker the text after it.
TEST(FuzzInputs, LevelReader)
{
    checkEveryInput("level_reader", [](const std::string &input) {
        const std::size_t cut = input.find('\0');
        HeadlessAnalysis app;
        std::vector<std::string> violations;
        for (const std::string &level :
             {input.substr(0, cut), cut == input.npos ? std::string() : input.substr(cut + 1)}) {
            const int mannRow = app.logic.MannRow;
            const int mannCol = app.logic.MannCol;
            app.view.SetText(Field::txtGivenMap, level);
            app.logic.ReadGivenMap();
            for (std::string &v : levelReadViolations(app.logic, level, mannRow, mannCol))
                violations.push_back(std::move(v));
            if (cut == input.npos)
                break;
        }
        return violations;
    });
}

TEST(FuzzInputs, NumericText)
{
    checkEveryInput("numeric_text",
                    [](const std::string &input) { return numericTextViolations(input); });
}
