#include "checker.h"

#include "check_error.h"
#include "check_options.h"
#include "headless_analysis.h"
#include "input_file.h"
#include "json_report.h"
#include "text_report.h"
#include "unicode_text.h"

#include <deque>
#include <ostream>

namespace {

std::deque<bool> scriptedAnswers(const CheckOptions &options)
{
    std::deque<bool> answers;
    for (char letter : options.answers)
        answers.push_back(letter == 'y');
    return answers;
}

} // namespace

int runChecker(int argc, const char *const *argv, std::istream &in, std::ostream &out,
               std::ostream &err)
{
    std::string level;
    std::string solution;
    CheckOptions options;
    try {
        const auto parsed = parseCheckOptions(argc, argv, out);
        if (!parsed)
            return checkPassed;
        options = *parsed;
        level = validUtf8(readInput(options.levelPath, in));
        if (options.solutionPath)
            solution = validUtf8(readInput(*options.solutionPath, in));
    } catch (const CheckError &error) {
        err << "pushtally-check: " << error.what() << '\n';
        return checkNotRun;
    }

    HeadlessAnalysis analysis;
    analysis.view.scriptAnswers(scriptedAnswers(options), options.correctAll);
    analysis.analyse(std::move(level), std::move(solution), options.freeRule);

    if (options.json)
        writeJsonReport(analysis, out);
    else
        writeTextReport(analysis, out);

    const bool passed = analysis.text(Field::lblValidMap) == "YES"
                        && analysis.text(Field::lblValidSolution) == "YES";
    return passed ? checkPassed : checkFailed;
}
