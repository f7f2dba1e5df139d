// Two operands are a level and its solution, judged exactly as the window judges the same two
// texts pasted: a file's empty lines, a title line or a space inside the solution are the user's
// text, never a format to decode. These are the texts a collection reader would read otherwise.

#include "cli/json_report.h"
#include "headless/headless_analysis.h"
#include "tests/cli/checker_run.h"
#include "tests/cli/scratch_folder.h"
#include "tests/support/levels.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the checker with --json on files holding the texts, in their order.
CheckerRun checkFiles(const std::vector<std::string> &texts)
{
    const ScratchFolder folder("operands");
    std::vector<std::string> arguments{"pushtally-check", "--json"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        arguments.push_back((folder.path() / ("operand" + std::to_string(i))).string());
        std::ofstream(arguments.back(), std::ios::binary) << texts[i];
    }
    CheckerRun run = runCheckerWith(arguments);
    EXPECT_EQ(run.err, "");
    return run;
}

std::string pastedReport(const std::string &level, const std::string &solution)
{
    HeadlessAnalysis analysis;
    analysis.analyse(level, solution);
    std::ostringstream out;
    writeJsonReport(analysis, out);
    return out.str();
}

TEST(LevelAndSolution, FilesAreJudgedAsThePastedTexts)
{
    const std::string level = crlfLines(levelE);
    struct Case
    {
        const char *name;
        std::string level;
        std::string solution;
        const char *pointer; // a field that shows the text was judged as it stands
        nlohmann::json value;
    };
    const Case cases[] = {
        {"empty lines between rows",
         "#######\r\n\r\n#@$ . #\r\n\r\n#     #\r\n\r\n# $ . #\r\n\r\n#######", "RRdlldRR",
         "/level/height", 5},
        {"a leading empty line", "\r\n" + level, "RRdlldRR", "/level/height", 6},
        {"a space before the letters", level, " RRdlldRR", "/solution/moves", 0},
        {"a count before a letter", level, "2RdlldRR", "/solution/moves", 0},
        {"a line break inside", level, "RRdl\r\nldRR", "/solution/unused_moves", 6},
        {"a title line", "Title: E\r\n" + level, "RRdlldRR", "/level/valid", false},
        {"the SOK spellings", "#######\r\n#@$-.-#\r\n#-----#\r\n#-$-.-#\r\n#######", "RRdlldRR",
         "/level/valid", false},
    };
    for (const Case &pair : cases) {
        SCOPED_TRACE(pair.name);
        const CheckerRun checked = checkFiles({pair.level, pair.solution});
        EXPECT_EQ(checked.out, pastedReport(pair.level, pair.solution));
        const nlohmann::json report = nlohmann::json::parse(checked.out, nullptr, false);
        if (!report.is_object()) {
            ADD_FAILURE() << "one report, not a collection's rows";
            continue;
        }
        EXPECT_EQ(report.at(nlohmann::json::json_pointer(pair.pointer)), pair.value);
        const bool valid = report["level"]["valid"] == true && report["solution"]["valid"] == true;
        EXPECT_EQ(checked.status, valid ? 0 : 1);
    }
}

// One file is a level with the empty solution, as the window opens it, unless it holds moves or
// several boards that a level could not hold.
TEST(LevelAndSolution, OneFileIsALevelAloneUnlessItHoldsACollection)
{
    const std::string level = crlfLines(levelE);
    const std::string levels[] = {
        level,
        "\r\n" + level,
        "#######\r\n\r\n#@$ . #\r\n\r\n#     #\r\n\r\n# $ . #\r\n\r\n#######",
        "Title: E\r\n" + level,
    };
    for (const std::string &text : levels) {
        SCOPED_TRACE(text);
        EXPECT_EQ(checkFiles({text}).out, pastedReport(text, ""));
    }

    const CheckerRun collection = checkFiles({"E\n\n" + level + "\nSolution\nRRdlldRR\n"});
    EXPECT_NE(collection.out.find("\"entry_title\":\"Solution\""), std::string::npos)
        << collection.out;
    EXPECT_EQ(collection.status, 0);
}

} // namespace
