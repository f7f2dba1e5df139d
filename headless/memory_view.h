#pragma once

#include "view/analysis_view.h"
#include "view/field_values.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class Pushtally;

// An AnalysisView without a window, for tests and the command-line checker. It keeps every
// field's value and builds its text when asked for it, runs the change handlers of the two input
// areas inside SetText, answers the correction question from a script and lets its owner act
// between replayed steps.
class MemoryView : public AnalysisView
{
public:
    struct Question
    {
        std::string message;
        std::string title;
        bool answeredYes = false;
    };

    // Starts as the window's layout does: "0" as the factor, the strict rule's caption.
    MemoryView();

    // The handlers that an edit of txtGivenMap or txtSolution runs.
    void attach(Pushtally &logic) { m_logic = &logic; }

    void SetCaption(Field label, std::string_view text) override;
    void SetCount(Field label, std::int32_t value) override;
    std::string GetText(Field area) override;
    void SetText(Field area, std::string_view text) override;
    void SetText(Field area, const DeferredText &text) override;
    void SetResetVisible(bool visible) override;
    std::int16_t AskYesNo(std::string_view message, std::string_view title) override;
    void PumpEvents() override;
    // Every step when something acts between steps; otherwise nothing looks before the end.
    std::int32_t StepsPerPump() const override;

    // A paste that replaces the whole text of an area: the view keeps the very string, and the
    // area's change handler runs, as after SetText.
    void paste(Field area, std::string text);

    // What a field shows now, label or text area.
    const std::string &text(Field field) const;
    bool isResetVisible() const { return m_resetVisible; }

    // Answers for the coming questions, in order; once they run out every answer is
    // answerWhenScriptEnds (No unless told otherwise).
    void scriptAnswers(std::deque<bool> answers, bool answerWhenScriptEnds = false)
    {
        m_answers = std::move(answers);
        m_answerWhenScriptEnds = answerWhenScriptEnds;
    }
    const std::vector<Question> &questions() const { return m_questions; }

    // Runs inside every PumpEvents, as the user's actions between two replayed steps would.
    void onPumpEvents(std::function<void()> action) { m_onPump = std::move(action); }
    int pumpCount() const { return m_pumpCount; }

private:
    void runChangeHandler(Field area);

    FieldValues m_fields;
    bool m_resetVisible = false;
    std::deque<bool> m_answers;
    bool m_answerWhenScriptEnds = false;
    std::vector<Question> m_questions;
    std::function<void()> m_onPump;
    int m_pumpCount = 0;
    Pushtally *m_logic = nullptr;
};
