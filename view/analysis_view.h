#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fields the analysis reads and writes, named after the controls that show them.
enum class Field {
    // "Level Data"
    lblHeight,
    lblWidth,
    lblBoxes,
    lblGoals,
    lblMann,
    lblErrors,
    lblValidMap,
    // "Solution Data"
    lblSolErrors,
    lblCorrections,
    lblUnusedMoves,
    lblValidSolution,
    lblBoxesOnGoal,
    lblSolved,
    lblMoves,
    lblPushes,
    lblInLine,
    lblChanges,
    lblSteps,
    // "Useful Level Data"
    lblUsedHeight,
    lblUsedWidth,
    lblUsedBoxes,
    lblUsedGoals,
    lblUsedMann,
    lblUsedFields,
    // The label above the solution that shows and switches the LuRd rule.
    lblLuRdOption,
    // Text areas.
    txtGivenMap,
    txtSolution,
    txtSolutionControl,
    txtUsedMap,
    txtSlowDown,
};

inline constexpr int fieldCount = static_cast<int>(Field::txtSlowDown) + 1;

// The control name of a field, such as "lblMoves".
std::string_view fieldName(Field field);

bool isTextArea(Field field);

// Answer codes of AskYesNo, as message boxes report them.
inline constexpr std::int16_t answerYes = 6;
inline constexpr std::int16_t answerNo = 7;

// A text that the analysis keeps and changes in place, and that a view builds only when somebody
// reads it: a long text written at every replayed step is then never copied at a step. A view
// given one may keep the reference until the area's next SetText; until then the analysis keeps
// the object alive and changes its text only right before it hands it over again, with no other
// call to the view in between.
class DeferredText
{
public:
    // Replaces out's contents with the text.
    virtual void copyTo(std::string &out) const = 0;

    // The byte offset in the text that a view showing only part of it should keep in sight,
    // or npos for none.
    virtual std::size_t focus() const { return std::string::npos; }

protected:
    ~DeferredText() = default;
};

// The only way the analysis reaches the screen. Texts are UTF-8; line breaks stay as the
// characters CR and LF. Every call happens on the window's one thread.
class AnalysisView
{
public:
    virtual ~AnalysisView() = default;

    // Shows a text in a label; the empty text blanks it. Runs no handler.
    virtual void SetCaption(Field label, std::string_view text) = 0;

    // Shows a count in a label as its decimal text, a leading "-" when negative. Runs no handler.
    virtual void SetCount(Field label, std::int32_t value) = 0;

    // The whole current text of a text area, exactly as stored, user edits included.
    virtual std::string GetText(Field area) = 0;

    // Replaces the whole text of a text area. For txtGivenMap and txtSolution the area's
    // change handler runs before this returns.
    virtual void SetText(Field area, std::string_view text) = 0;
    virtual void SetText(Field area, const DeferredText &text) = 0;

    // Shows or hides the "Reset to 0" button.
    virtual void SetResetVisible(bool visible) = 0;

    // A modal Yes/No question with Yes as default and no other way out; answerYes or answerNo.
    virtual std::int16_t AskYesNo(std::string_view message, std::string_view title) = 0;

    // Handles every pending event of the window, then returns without waiting for more.
    virtual void PumpEvents() = 0;
};
