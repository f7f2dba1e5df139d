// Every case of the conformance suite through the checker's own command line: the two texts are
// written to files byte for byte, the checker reads them as it reads any files, and every field
// of its JSON report and its exit status must be the ones an independent model of the rules gives.

#include "tests/cli/checker_run.h"
#include "tests/cli/scratch_folder.h"

#include "cli/json_report.h"
#include "core/unicode_text.h"
#include "headless/headless_analysis.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

void writeFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A text the window leaves blank may be written "" or null; to a reader they are the same.
bool sameValue(const Json &expected, const Json &actual)
{
    const auto isBlank = [](const Json &value) {
        return value.is_null()
               || (value.is_string() && value.get_ref<const std::string &>().empty());
    };
    if (isBlank(expected) || isBlank(actual))
        return isBlank(expected) && isBlank(actual);
    return expected == actual;
}

// The path of the first field where the report differs from what is expected, with both values;
// nothing when every expected field matches. Keys the report has beyond the expected ones are not
// compared.
std::optional<std::string> firstDifference(const Json &expected, const Json &actual,
                                           const std::string &path)
{
    if (expected.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            const std::string fieldPath = path.empty() ? key : path + "." + key;
            if (!actual.is_object() || !actual.contains(key))
                return fieldPath + " is missing";
            if (auto difference = firstDifference(value, actual[key], fieldPath))
                return difference;
        }
        return std::nullopt;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return path + ": expected " + expected.dump() + ", got " + actual.dump();
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (auto difference
                = firstDifference(expected[i], actual[i], path + "[" + std::to_string(i) + "]"))
                return difference;
        }
        return std::nullopt;
    }
    if (sameValue(expected, actual))
        return std::nullopt;
    return path + ": expected " + expected.dump() + ", got " + actual.dump();
}

CheckerRun runCase(const Json &testCase, const std::filesystem::path &folder)
{
    const auto level = folder / "level.xsb";
    const auto solution = folder / "solution.lurd";
    writeFile(level, testCase["level"].get<std::string>());
    writeFile(solution, testCase["solution"].get<std::string>());

    std::vector<std::string> arguments{"pushtally-check", "--json"};
    if (testCase["free"].get<bool>())
        arguments.emplace_back("--free");
    const std::string answers = testCase["answers"].get<std::string>();
    if (answers == "ALL") {
        arguments.emplace_back("--correct");
    } else if (!answers.empty()) {
        arguments.emplace_back("--answers");
        arguments.push_back(answers);
    }
    arguments.push_back(level.string());
    arguments.push_back(solution.string());
    return runCheckerWith(arguments);
}

// How many questions a case may ask: each character of its solution is corrected once at most,
// so a run that asks more goes round at one letter and would ask for ever.
std::size_t questionLimit(const Json &testCase)
{
    return static_cast<std::size_t>(
        characterCount(validUtf8(testCase["solution"].get<std::string>())));
}

struct OneStepRun
{
    CheckerRun checker;
    std::size_t questions = 0;
};

// The case through the checker's own analysis and report, with every step replayed one at a time
// as a paced replay replays them, and the verdict as the checker's exit status gives it. A case
// that answers every question Yes gets No once it has asked as many questions as it may, which
// ends a run that would otherwise ask for ever.
OneStepRun runCaseOneStepAtATime(const Json &testCase)
{
    HeadlessAnalysis analysis;
    analysis.logic.setPlainStepsAllowed(false);
    const std::string answers = testCase["answers"].get<std::string>();
    std::deque<bool> script;
    if (answers == "ALL") {
        script.assign(questionLimit(testCase), true);
    } else {
        for (char answer : answers)
            script.push_back(answer == 'y');
    }
    analysis.view.scriptAnswers(std::move(script));
    analysis.analyse(validUtf8(testCase["level"].get<std::string>()),
                     validUtf8(testCase["solution"].get<std::string>()),
                     testCase["free"].get<bool>());
    std::ostringstream out;
    writeJsonReport(analysis, out);
    const bool passed = analysis.text(Field::lblValidMap) == "YES"
                        && analysis.text(Field::lblValidSolution) == "YES";
    return {{passed ? 0 : 1, out.str(), {}}, analysis.view.questions().size()};
}

// Why a run that asked this many questions cannot be right, if it cannot.
std::optional<std::string> tooManyQuestions(const Json &testCase, std::size_t questions)
{
    const std::size_t limit = questionLimit(testCase);
    if (questions <= limit)
        return std::nullopt;
    return "asked " + std::to_string(questions) + " questions of a solution of "
           + std::to_string(limit) + " characters, and would go on asking for ever";
}

// The first field of the case that the checker got wrong, exit status included.
std::optional<std::string> caseDifference(const Json &testCase, const CheckerRun &run)
{
    if (!run.err.empty())
        return "the checker wrote to standard error: " + run.err;
    const Json report = Json::parse(run.out, nullptr, false);
    if (report.is_discarded())
        return "the report is not one JSON object: " + run.out.substr(0, 200);
    if (auto difference = firstDifference(testCase["expect"], report, ""))
        return difference;
    const Json &expected = testCase["expect"];
    const bool valid = expected["level"]["valid"] == true && expected["solution"]["valid"] == true;
    const int status = valid ? 0 : 1;
    if (run.status != status)
        return "exit status: expected " + std::to_string(status) + ", got "
               + std::to_string(run.status);
    return std::nullopt;
}

// Each case's JSON line, or none when the case file is not beside the project.
std::vector<Json> conformanceCases()
{
    std::vector<Json> all;
    std::ifstream cases(PUSHTALLY_CONFORMANCE_CASES, std::ios::binary);
    std::string line;
    while (std::getline(cases, line)) {
        if (!line.empty())
            all.push_back(Json::parse(line));
    }
    return all;
}

TEST(Conformance, EveryCaseGivesItsReportWithEveryStepReplayedAlone)
{
    const std::vector<Json> cases = conformanceCases();
    if (cases.empty())
        GTEST_SKIP() << "no conformance cases at " << PUSHTALLY_CONFORMANCE_CASES;
    int failed = 0;
    for (const Json &testCase : cases) {
        const OneStepRun run = runCaseOneStepAtATime(testCase);
        auto difference = tooManyQuestions(testCase, run.questions);
        if (!difference)
            difference = caseDifference(testCase, run.checker);
        if (difference) {
            ++failed;
            ADD_FAILURE() << testCase["name"].get<std::string>() << ": " << *difference;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << cases.size() << " cases";
}

TEST(Conformance, EveryCaseGivesItsReport)
{
    std::ifstream cases(PUSHTALLY_CONFORMANCE_CASES, std::ios::binary);
    if (!cases)
        GTEST_SKIP() << "no conformance cases at " << PUSHTALLY_CONFORMANCE_CASES;

    const ScratchFolder folder("conformance");

    int checked = 0;
    int failed = 0;
    std::string line;
    while (std::getline(cases, line)) {
        if (line.empty())
            continue;
        const Json testCase = Json::parse(line);
        ++checked;
        // The checker answering every question Yes cannot be stopped from outside: a case that
        // would ask for ever fails here without being run.
        std::optional<std::string> difference;
        if (testCase["answers"] == "ALL")
            difference = tooManyQuestions(testCase, runCaseOneStepAtATime(testCase).questions);
        if (!difference)
            difference = caseDifference(testCase, runCase(testCase, folder.path()));
        if (difference) {
            ++failed;
            ADD_FAILURE() << testCase["name"].get<std::string>() << ": " << *difference;
        }
    }
    EXPECT_GT(checked, 0) << "the case file holds no case";
    EXPECT_EQ(failed, 0) << "of " << checked << " cases";
}

} // namespace
