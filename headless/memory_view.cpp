/*
 * Stores every field's value in one FieldValues store and, for text areas, stores the new value
 * before calling the attached logic's areaChanged, so the handler reads the new text. AskYesNo
 * takes answers from the front of the script, then the fallback, and records each question.
 * PumpEvents runs the owner's action only when one is set.
 */
#include "headless/memory_view.h"

#include "core/pushtally.h"

#include <limits>

MemoryView::MemoryView()
{
    m_fields.setText(Field::txtSlowDown, "0");
    m_fields.setText(Field::lblLuRdOption, Pushtally::strictRuleCaption);
}

void MemoryView::SetCaption(Field label, std::string_view text)
{
    m_fields.setText(label, text);
}

void MemoryView::SetCount(Field label, std::int32_t value)
{
    m_fields.setCount(label, value);
}

std::string MemoryView::GetText(Field area)
{
    return m_fields.text(area);
}

void MemoryView::SetText(Field area, std::string_view text)
{
    m_fields.setText(area, text);
    runChangeHandler(area);
}

void MemoryView::paste(Field area, std::string text)
{
    m_fields.takeText(area, std::move(text));
    runChangeHandler(area);
}

void MemoryView::SetText(Field area, const DeferredText &text)
{
    m_fields.setDeferred(area, text);
    runChangeHandler(area);
}

void MemoryView::runChangeHandler(Field area)
{
    if (m_logic)
        m_logic->areaChanged(area);
}
void MemoryView::SetResetVisible(bool visible)
{
    m_resetVisible = visible;
}

std::int16_t MemoryView::AskYesNo(std::string_view message, std::string_view title)
{
    // With the script {true} and fallback No, the first question gets Yes and every later one No.
    bool yes = m_answerWhenScriptEnds;
    if (!m_answers.empty()) {
        yes = m_answers.front();
        m_answers.pop_front();
    }
    m_questions.push_back({std::string(message), std::string(title), yes});
    return yes ? answerYes : answerNo;
}

void MemoryView::PumpEvents()
{
    ++m_pumpCount;
    // Only an action between steps looks at the fields.
    if (m_onPump) {
        // Pending values are written first so that the action reads the fields as they stand after
        // this step.
        writePendingFields();
        m_onPump();
    }
}

std::int32_t MemoryView::StepsPerPump() const
{
    // With no action, the maximum lets the replay run to its end without pausing.
    return m_onPump ? 1 : std::numeric_limits<std::int32_t>::max();
}

const std::string &MemoryView::text(Field field) const
{
    return m_fields.text(field);
}
