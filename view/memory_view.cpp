#include "memory_view.h"

#include "pushtally.h"

MemoryView::MemoryView()
{
    // Built as strings first: GCC 12 at -O3 warns falsely (-Wrestrict) on assigning a literal.
    m_texts[static_cast<std::size_t>(Field::txtSlowDown)] = std::string("0");
    m_texts[static_cast<std::size_t>(Field::lblLuRdOption)]
        = std::string(Pushtally::strictRuleCaption);
}

void MemoryView::SetCaption(Field label, std::string_view text)
{
    m_texts[static_cast<std::size_t>(label)] = text;
}

std::string MemoryView::GetText(Field area)
{
    return m_texts[static_cast<std::size_t>(area)];
}

void MemoryView::SetText(Field area, std::string_view text)
{
    // Assigning keeps the stored string's capacity, so a replay that rewrites the solution at
    // every step does not allocate at every step.
    m_texts[static_cast<std::size_t>(area)].assign(text);
    if (!m_logic)
        return;
    if (area == Field::txtGivenMap)
        m_logic->txtGivenMap_Change();
    else if (area == Field::txtSolution)
        m_logic->txtSolution_Change();
}

void MemoryView::SetResetVisible(bool visible)
{
    m_resetVisible = visible;
}

std::int16_t MemoryView::AskYesNo(std::string_view message, std::string_view title)
{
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
    if (m_onPump)
        m_onPump();
}

const std::string &MemoryView::text(Field field) const
{
    return m_texts[static_cast<std::size_t>(field)];
}
