/*
 * Makes both texts valid UTF-8, can cut the solution at options.at, and runs a headless analysis
 * that takes the options' answers and rule. It then writes a JSON or text report and turns the two
 * verdict labels into the exit status.
 */
#include "cli/level_check.h"

#include "cli/checker.h"
#include "cli/json_report.h"
#include "cli/text_report.h"
#include "core/unicode_text.h"
#include "headless/headless_analysis.h"
#include "headless/solution_browser.h"

#include <deque>

namespace {

// Each letter of options.answers gives one answer in the same order: 'y' is yes, and any other
// letter is no.
std::deque<bool> scriptedAnswers(const CheckOptions &options)
{
    std::deque<bool> answers;
    for (char letter : options.answers)
        answers.push_back(letter == 'y');
    return answers;
}

} // namespace

// A level file's empty lines, a title line or a space inside the solution are the user's text,
// not a format.
int checkLevelAndSolution(std::string level, std::string solution, const CheckOptions &options,
                          std::ostream &out)
{
    solution = validUtf8(std::move(solution));
    // The solution is cut down to what textBefore keeps before options.at, after it has been made
    // valid UTF-8.
    if (options.at)
        solution.resize(textBefore(solution, *options.at).size());
    HeadlessAnalysis analysis;
    analysis.view.scriptAnswers(scriptedAnswers(options), options.correctAll);
    analysis.analyse(validUtf8(std::move(level)), std::move(solution), options.freeRule);

    if (options.json)
        writeJsonReport(analysis, out);
    else
        writeTextReport(analysis, out);

    // Only two "YES" verdicts pass, and any other text fails the check, a blank one included.
    const bool passed = analysis.text(Field::lblValidMap) == "YES"
                        && analysis.text(Field::lblValidSolution) == "YES";
    return passed ? checkPassed : checkFailed;
}
