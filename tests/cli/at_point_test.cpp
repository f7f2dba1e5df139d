// A point of a solution, for every conformance case at a table of points: what the checker's
// --at reports and what the solution browser shows there must be the report of the solution's
// first N characters written to a file alone, with the same rule and answers.

#include "tests/cli/checker_run.h"
#include "tests/cli/scratch_folder.h"

#include "cli/json_report.h"
#include "core/unicode_text.h"
#include "headless/solution_browser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

struct PointCase
{
    std::string name;
    std::string level;
    std::string solution; // as the analysis reads it: valid UTF-8
    bool freeRule = false;
    std::string answers; // "ALL", or y and n in order
};

std::vector<PointCase> conformanceCases()
{
    std::vector<PointCase> all;
    std::ifstream cases(PUSHTALLY_CONFORMANCE_CASES, std::ios::binary);
    std::string line;
    while (std::getline(cases, line)) {
        if (line.empty())
            continue;
        const Json json = Json::parse(line);
        all.push_back({json["name"], json["level"], validUtf8(json["solution"].get<std::string>()),
                       json["free"], json["answers"]});
    }
    return all;
}

// The first `count` characters, counted here on the text's own characters.
std::string firstCharacters(const std::string &text, std::size_t count)
{
    const std::u32string characters = toUtf32(text);
    return toUtf8(std::u32string_view(characters).substr(0, count));
}

std::vector<std::string> checkerArguments(const PointCase &point)
{
    std::vector<std::string> arguments{"pushtally-check", "--json"};
    if (point.freeRule)
        arguments.emplace_back("--free");
    if (point.answers == "ALL") {
        arguments.emplace_back("--correct");
    } else if (!point.answers.empty()) {
        arguments.emplace_back("--answers");
        arguments.push_back(point.answers);
    }
    return arguments;
}

RunInput runInput(const PointCase &point)
{
    RunInput run{point.level, point.solution, point.freeRule, {}};
    if (point.answers == "ALL") {
        // Every character is corrected once at most, so this many answers are all there can be.
        run.answers.assign(point.solution.size(), true);
    } else {
        for (char answer : point.answers)
            run.answers.push_back(answer == 'y');
    }
    return run;
}

// A text the window leaves blank is null in the report.
std::string shownText(const Json &text)
{
    return text.is_null() ? std::string() : text.get<std::string>();
}

// The whole solution split where the report of its first characters stops: those letters as the
// report shows them, corrections made, a blank line and the rest; unsplit where the level could
// not be played.
std::string splitAt(const Json &report, const std::string &solution, std::size_t cut)
{
    if (report["level"]["valid"] != true)
        return solution;
    return shownText(report["solution"]["text"]) + "\r\n\r\n" + solution.substr(cut);
}

std::string jsonOf(const HeadlessAnalysis &analysis)
{
    std::ostringstream out;
    writeJsonReport(analysis, out);
    return out.str();
}

// The points worth a look in a run: the start, the first letter, the middle, the last replayed
// letter, and the first corrected letter with the one after it.
std::set<std::int32_t> pointsOf(SolutionBrowser &browser)
{
    const std::int32_t last = browser.lastPoint();
    std::set<std::int32_t> points{0, std::min(1, last), last / 2, last};
    if (browser.goTo(last).text(Field::lblCorrections) != "0") {
        // Corrections only grow along the letters: the first point that has one is found by
        // halving.
        std::int32_t low = 0;
        std::int32_t high = last;
        while (low + 1 < high) {
            const std::int32_t middle = (low + high) / 2;
            (browser.goTo(middle).text(Field::lblCorrections) == "0" ? low : high) = middle;
        }
        points.insert(high);
        points.insert(std::min(high + 1, last));
    }
    return points;
}

TEST(AtPoint, CheckerAndBrowserGiveTheReportOfTheFirstCharacters)
{
    const std::vector<PointCase> cases = conformanceCases();
    if (cases.empty())
        GTEST_SKIP() << "no conformance cases at " << PUSHTALLY_CONFORMANCE_CASES;
    const ScratchFolder folder("at-point");
    const auto levelFile = (folder.path() / "level.xsb").string();
    const auto wholeFile = (folder.path() / "whole.lurd").string();
    const auto firstFile = (folder.path() / "first.lurd").string();

    int failed = 0;
    for (const PointCase &testCase : cases) {
        writeFile(levelFile, testCase.level);
        writeFile(wholeFile, testCase.solution);
        SolutionBrowser browser(runInput(testCase));
        for (const std::int32_t point : pointsOf(browser)) {
            const std::string first
                = firstCharacters(testCase.solution, static_cast<std::size_t>(point));
            writeFile(firstFile, first);
            std::vector<std::string> alone = checkerArguments(testCase);
            alone.insert(alone.end(), {levelFile, firstFile});
            std::vector<std::string> at = checkerArguments(testCase);
            at.insert(at.end(), {"--at", std::to_string(point), levelFile, wholeFile});
            const CheckerRun expected = runCheckerWith(alone);
            const CheckerRun atRun = runCheckerWith(at);

            const std::string where = testCase.name + " at " + std::to_string(point);
            std::string difference;
            if (atRun.out != expected.out || atRun.status != expected.status)
                difference = "--at differs from the first characters alone";
            else if (jsonOf(browser.goTo(point)) != expected.out)
                difference = "the browser's point differs from the first characters alone";
            else if (browser.splitSolution()
                     != splitAt(Json::parse(expected.out), testCase.solution, first.size()))
                difference = "the browser's split solution is not the whole text split there";
            if (!difference.empty()) {
                ++failed;
                ADD_FAILURE() << where << ": " << difference;
            }
        }
    }
    EXPECT_EQ(failed, 0) << "of " << cases.size() << " cases";
}

// The letters that push, found stepping from push to push, are those after which the first
// characters alone count one push more, and every push of the run is met on the way.
TEST(AtPoint, BrowserStepsFromPushToPush)
{
    const std::vector<PointCase> cases = conformanceCases();
    if (cases.empty())
        GTEST_SKIP() << "no conformance cases at " << PUSHTALLY_CONFORMANCE_CASES;
    const auto pushesAt = [](SolutionBrowser &browser, std::int32_t point) {
        return std::stoi(browser.goTo(point).text(Field::lblPushes));
    };
    int checkedCases = 0;
    for (const PointCase &testCase : cases) {
        SolutionBrowser browser(runInput(testCase));
        const std::int32_t last = browser.lastPoint();
        if (last == 0 || last > 300)
            continue;
        ++checkedCases;
        // Each step from a point goes to the next push that way; one that stays put has none.
        const auto walk = [&](std::int32_t from, auto step) {
            std::vector<std::int32_t> points;
            for (std::int32_t point = step(from); point != from; point = step(from)) {
                points.push_back(point);
                from = point;
            }
            return points;
        };
        const std::vector<std::int32_t> pushes
            = walk(0, [&](std::int32_t from) { return browser.nextPush(from); });
        for (const std::int32_t point : pushes)
            ASSERT_EQ(pushesAt(browser, point), pushesAt(browser, point - 1) + 1)
                << testCase.name << ": letter " << point << " does not push";
        ASSERT_EQ(static_cast<int>(pushes.size()), pushesAt(browser, last))
            << testCase.name << ": pushes were skipped";
        std::vector<std::int32_t> backwards
            = walk(last + 1, [&](std::int32_t from) { return browser.previousPush(from); });
        std::reverse(backwards.begin(), backwards.end());
        ASSERT_EQ(backwards, pushes) << testCase.name;
    }
    EXPECT_GT(checkedCases, 100);
}

} // namespace
