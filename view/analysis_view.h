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

// The only way the analysis reaches the screen. Texts are UTF-8; line breaks stay as the
// characters CR and LF. Every call happens on the window's one thread.
class AnalysisView
{
public:
    virtual ~AnalysisView() = default;

    // Shows a text in a label; the empty text blanks it. Runs no handler.
    virtual void SetCaption(Field label, std::string_view text) = 0;

    // The whole current text of a text area, exactly as stored, user edits included.
    virtual std::string GetText(Field area) = 0;

    // Replaces the whole text of a text area. For txtGivenMap and txtSolution the area's
    // change handler runs before this returns.
    virtual void SetText(Field area, std::string_view text) = 0;

    // Shows or hides the "Reset to 0" button.
    virtual void SetResetVisible(bool visible) = 0;

    // A modal Yes/No question with Yes as default and no other way out; answerYes or answerNo.
    virtual std::int16_t AskYesNo(std::string_view message, std::string_view title) = 0;

    // Handles every pending event of the window, then returns without waiting for more.
    virtual void PumpEvents() = 0;
};
