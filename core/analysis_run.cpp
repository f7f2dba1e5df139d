#include "core/pushtally.h"

#include "core/unicode_text.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const char *verdict(bool yes)
{
    return yes ? "YES" : "NO";
}

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

Pushtally::Pushtally(AnalysisView &view)
    : m_view(view)
{}

void Pushtally::showCount(Field label, std::int32_t value)
{
    m_view.SetCount(label, value);
}

void Pushtally::btnAnalyse_Click()
{
    // A press while a run holds the thread (inside its PumpEvents) would start a second run over
    // the same board and counters; it is ignored instead.
    if (!AnalysisIdle)
        return;

    m_view.SetResetVisible(false);
    if (!AnalysisCleared)
        ClearAnalysis();
    AnalysisIdle = false;
    AnalysisCleared = false;
    m_stopRequested = false;

    ReadGivenMap();
    showCount(Field::lblHeight, Rows);
    showCount(Field::lblWidth, Width);
    showCount(Field::lblBoxes, Boxes);
    showCount(Field::lblGoals, Goals);
    showCount(Field::lblMann, Sokobans);
    showCount(Field::lblErrors, MapErrors);

    const bool levelValid = Boxes == Goals && Boxes > 0 && Sokobans == 1 && MapErrors == 0;
    m_view.SetCaption(Field::lblValidMap, verdict(levelValid));
    if (levelValid) {
        CopyMapToSolution();
        // The last run's letters go before the new ones are read, so that a run on a long text
        // never holds both.
        releaseSolution();
        // Characters are counted as UTF-8 code points, so a byte sequence that is not UTF-8
        // becomes U+FFFD here; the window and the checker only ever hand over valid text. The
        // characters are counted while the bytes are checked: a solution may run to millions.
        std::string text = m_view.GetText(Field::txtSolution);
        std::size_t characters = 0;
        if (const auto counted = validCharacterCount(text)) {
            Solution = std::move(text);
            characters = *counted;
        } else {
            Solution = validUtf8(text);
            characters = *validCharacterCount(Solution);
        }
        while (!Solution.empty() && isLineBreak(Solution.back())) {
            Solution.pop_back();
            --characters;
        }
        // A text of more than 2^31 characters is counted as that many, the most a count holds.
        m_solutionLength = static_cast<std::int32_t>(std::min<std::size_t>(characters, INT32_MAX));
        SolutionControl();

        if (Valid) {
            m_view.SetText(Field::txtSolution, Solution);
            m_splitText.forget();
        } else {
            // The area goes on showing the split text after the run, as it was at its end.
            m_splitText.freeze();
        }
        const bool solved = BoxesOnGoal == Boxes;
        if (!solved)
            Valid = false;
        m_view.SetCaption(Field::lblSolved, verdict(solved));
        m_view.SetCaption(Field::lblValidSolution, verdict(Valid));
        if (Valid)
            ShowUsedMap();
    }

    AnalysisIdle = true;
}

void Pushtally::requestStop()
{
    m_stopRequested = true;
}

void Pushtally::ClearAnalysis()
{
    if (!AnalysisIdle)
        return;

    static constexpr Field resultFields[] = {
        Field::lblHeight,      Field::lblWidth,
        Field::lblBoxes,       Field::lblGoals,
        Field::lblMann,        Field::lblErrors,
        Field::lblValidMap,    Field::txtSolutionControl,
        Field::lblSolErrors,   Field::lblCorrections,
        Field::lblUnusedMoves, Field::lblValidSolution,
        Field::lblBoxesOnGoal, Field::lblSolved,
        Field::lblMoves,       Field::lblPushes,
        Field::lblInLine,      Field::lblChanges,
        Field::lblSteps,       Field::txtUsedMap,
        Field::lblUsedHeight,  Field::lblUsedWidth,
        Field::lblUsedBoxes,   Field::lblUsedGoals,
        Field::lblUsedMann,    Field::lblUsedFields,
    };
    for (Field field : resultFields) {
        if (isTextArea(field))
            m_view.SetText(field, std::string_view());
        else
            m_view.SetCaption(field, {});
    }
    FirstMapError.reset();
    AnalysisCleared = true;
}

void Pushtally::txtGivenMap_Change()
{
    if (!AnalysisCleared)
        ClearAnalysis();
}

void Pushtally::txtSolution_Change()
{
    if (!AnalysisCleared)
        ClearAnalysis();
    // An edit between runs replaces the text the area showed, so the last run's letters and its
    // split text are read no more; a long text's copies are given back before the next run takes
    // the edited one. A run writes the area too, and goes on reading its letters.
    if (AnalysisIdle) {
        releaseSolution();
        m_splitText.forget();
    }
}

// Between runs the split text is either frozen or forgotten, so it never refers to Solution.
void Pushtally::releaseSolution()
{
    std::string().swap(Solution);
}

void Pushtally::areaChanged(Field area)
{
    if (area == Field::txtGivenMap)
        txtGivenMap_Change();
    else if (area == Field::txtSolution)
        txtSolution_Change();
}
