#include "headless/solution_browser.h"

#include "core/unicode_text.h"

#include <algorithm>
#include <deque>

namespace {

// Records, after every replayed step, the pushes made so far. A view that acts after every
// step has the replay stop at each one; the counts are the logic's own members then.
class PushRecorder final : public MemoryView
{
public:
    void PumpEvents() override
    {
        const auto position = static_cast<std::size_t>(m_logic->SolutionPos);
        if (m_pushesAt.size() <= position)
            m_pushesAt.resize(position + 1, m_pushesAt.empty() ? 0 : m_pushesAt.back());
        m_pushesAt[position] = m_logic->Pushes;
    }
    std::int32_t StepsPerPump() const override { return 1; }

    void record(Pushtally &logic) { m_logic = &logic; }
    std::vector<std::int16_t> takePushes() { return std::move(m_pushesAt); }

private:
    Pushtally *m_logic = nullptr;
    std::vector<std::int16_t> m_pushesAt{0};
};

std::size_t characterEnd(std::string_view validText, std::int64_t count)
{
    std::size_t end = 0;
    for (std::int64_t i = 0; i < count && end < validText.size(); ++i) {
        ++end;
        while (end < validText.size()
               && (static_cast<unsigned char>(validText[end]) & 0xC0) == 0x80)
            ++end;
    }
    return end;
}

// 8003 as "8,003".
std::string grouped(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string out;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        const std::size_t left = digits.size() - at;
        if (at > sign && left % 3 == 0)
            out.push_back(',');
        out.push_back(digits[at]);
    }
    return out;
}

std::int64_t countShown(const HeadlessAnalysis &analysis, Field label)
{
    const std::string &text = analysis.text(label);
    return text.empty() ? 0 : std::stoll(text);
}

} // namespace

std::string_view textBefore(std::string_view text, std::int64_t point)
{
    return text.substr(0, characterEnd(text, std::max<std::int64_t>(point, 0)));
}

void analyseAtPoint(HeadlessAnalysis &analysis, const RunInput &run, std::int64_t point)
{
    analysis.view.scriptAnswers(std::deque<bool>(run.answers.begin(), run.answers.end()));
    analysis.analyse(run.level, std::string(textBefore(run.solution, point)), run.freeRule);
}

SolutionBrowser::SolutionBrowser(RunInput run)
    : m_run(std::move(run))
{
    // Bytes that are not UTF-8 are characters of their own from here on, as the analysis
    // reads them, so a point always falls between two of them.
    m_run.solution = validUtf8(std::move(m_run.solution));

    // The run once more, whole, for the letters that push; the replay never goes further than
    // it went then.
    PushRecorder recorder;
    Pushtally logic(recorder);
    recorder.attach(logic);
    recorder.record(logic);
    logic.Form_Load();
    recorder.scriptAnswers(std::deque<bool>(m_run.answers.begin(), m_run.answers.end()));
    recorder.paste(Field::txtGivenMap, m_run.level);
    recorder.paste(Field::txtSolution, m_run.solution);
    if (m_run.freeRule)
        logic.lblLuRdOption_Click();
    logic.btnAnalyse_Click();
    m_pushesAt = recorder.takePushes();
    m_lastPoint = static_cast<std::int32_t>(m_pushesAt.size()) - 1;

    goTo(0);
}

const HeadlessAnalysis &SolutionBrowser::goTo(std::int64_t point)
{
    m_point = static_cast<std::int32_t>(std::clamp<std::int64_t>(point, 0, m_lastPoint));
    m_analysis = std::make_unique<HeadlessAnalysis>();
    analyseAtPoint(*m_analysis, m_run, m_point);
    return *m_analysis;
}

// A letter pushes when the pushes made up to it are more than those made before it.
std::int32_t SolutionBrowser::previousPush(std::int32_t from) const
{
    for (std::int32_t point = std::min(from, m_lastPoint + 1) - 1; point >= 1; --point) {
        const auto at = static_cast<std::size_t>(point);
        if (m_pushesAt[at] > m_pushesAt[at - 1])
            return point;
    }
    return from;
}

std::int32_t SolutionBrowser::nextPush(std::int32_t from) const
{
    for (std::int32_t point = std::max(from, 0) + 1; point <= m_lastPoint; ++point) {
        const auto at = static_cast<std::size_t>(point);
        if (m_pushesAt[at] > m_pushesAt[at - 1])
            return point;
    }
    return from;
}

std::string SolutionBrowser::splitSolution() const
{
    // A level that cannot be played replays nothing and splits nothing.
    if (m_analysis->text(Field::lblValidMap) != "YES")
        return m_run.solution;
    // The letters up to the point as the analysis replayed them, corrections included, then the
    // rest of the text as a replay stopped there shows it.
    const Pushtally &logic = m_analysis->logic;
    std::string split = logic.Solution;
    split += logic.splitSeparator();
    split += std::string_view(m_run.solution).substr(characterEnd(m_run.solution, m_point));
    return split;
}

std::string SolutionBrowser::pointText() const
{
    return "Letter " + grouped(m_point) + " of " + grouped(m_lastPoint) + ": move "
           + grouped(countShown(*m_analysis, Field::lblMoves)) + ", push "
           + grouped(countShown(*m_analysis, Field::lblPushes));
}
