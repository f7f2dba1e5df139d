#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The fields the analysis reads and writes, named after the controls that show them, in one
// list that builds both the enumeration and the table of names, so that the two cannot disagree.
// The text areas come last.
#define PUSHTALLY_FIELDS(X)                                                                        \
    /* "Level Data" */                                                                             \
    X(lblHeight)                                                                                   \
    X(lblWidth)                                                                                    \
    X(lblBoxes)                                                                                    \
    X(lblGoals)                                                                                    \
    X(lblMann)                                                                                     \
    X(lblErrors)                                                                                   \
    X(lblValidMap)                                                                                 \
    /* "Solution Data" */                                                                          \
    X(lblSolErrors)                                                                                \
    X(lblCorrections)                                                                              \
    X(lblUnusedMoves)                                                                              \
    X(lblValidSolution)                                                                            \
    X(lblBoxesOnGoal)                                                                              \
    X(lblSolved)                                                                                   \
    X(lblMoves)                                                                                    \
    X(lblPushes)                                                                                   \
    X(lblInLine)                                                                                   \
    X(lblChanges)                                                                                  \
    X(lblSteps)                                                                                    \
    /* "Useful Level Data" */                                                                      \
    X(lblUsedHeight)                                                                               \
    X(lblUsedWidth)                                                                                \
    X(lblUsedBoxes)                                                                                \
    X(lblUsedGoals)                                                                                \
    X(lblUsedMann)                                                                                 \
    X(lblUsedFields)                                                                               \
    /* The label above the solution that shows and switches the LuRd rule. */                      \
    X(lblLuRdOption)                                                                               \
    /* Text areas. */                                                                              \
    X(txtGivenMap)                                                                                 \
    X(txtSolution)                                                                                 \
    X(txtSolutionControl)                                                                          \
    X(txtUsedMap)                                                                                  \
    X(txtSlowDown)

#define PUSHTALLY_FIELD_ENUMERATOR(name) name,
enum class Field { PUSHTALLY_FIELDS(PUSHTALLY_FIELD_ENUMERATOR) };
#undef PUSHTALLY_FIELD_ENUMERATOR

#define PUSHTALLY_FIELD_ONE(name) +1
inline constexpr int fieldCount = 0 PUSHTALLY_FIELDS(PUSHTALLY_FIELD_ONE);
#undef PUSHTALLY_FIELD_ONE

// The control name of a field, such as "lblMoves".
std::string_view fieldName(Field field);

bool isTextArea(Field field);

// Answer codes of AskYesNo, as message boxes report them.
inline constexpr std::int16_t answerYes = 6;
inline constexpr std::int16_t answerNo = 7;

// A text that the analysis keeps and changes in place, and that a view builds only when somebody
// reads it: a long text is then never copied at a replayed step. A view given one may keep the
// reference until the area's next SetText; until then the analysis keeps the object alive. It
// changes the text only while it holds writes back (PendingFields below) and hands the text over
// again before anything can look, so a view reads it only at a point where it may look at its
// fields.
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

// Fields that the analysis has changed and not written yet. A replay changes its counts, the
// animated board and the split solution at every step, far more often than anything looks at
// them, so it holds those writes back until something can.
class PendingFields
{
public:
    // Makes the writes now, through the view's own operations, as the last step would have made
    // them; nothing when nothing is held back.
    virtual void write() = 0;

protected:
    ~PendingFields() = default;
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

    // Handles every pending event of the window, then returns without waiting for more. An
    // implementation that looks at a field or lets a handler run calls writePendingFields() first.
    virtual void PumpEvents() = 0;

    // How many steps an unpaced replay may run between two calls of PumpEvents. A view that
    // acts after every step keeps this default; one that handles events only now and then lets
    // the replay run that many steps without stopping to call it. A paced replay calls
    // PumpEvents after every step.
    virtual std::int32_t StepsPerPump() const { return 1; }

    // For the analysis: the writes it holds back while it replays, or nullptr. It makes them
    // itself before any other call to the view, so that only PumpEvents can meet them unwritten.
    void holdWrites(PendingFields *pending) { m_pending = pending; }

protected:
    // At every point where a view can look (a pump, a question, the end of a run) its fields are
    // then what writing them at every step would have left.
    void writePendingFields()
    {
        if (m_pending)
            m_pending->write();
    }

private:
    PendingFields *m_pending = nullptr;
};
