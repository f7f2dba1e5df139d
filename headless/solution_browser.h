#pragma once

#include "headless/headless_analysis.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a run was given: the two texts as the person pasted them, the rule, and the answers to
// its correction questions in the order they were asked.
struct RunInput
{
    std::string level;
    std::string solution;
    bool freeRule = false;
    std::vector<bool> answers;
};

// The first `point` characters of a text, all of it when it is shorter; bytes that are not
// UTF-8 count one character each maximal subpart, as the analysis counts them.
std::string_view textBefore(std::string_view text, std::int64_t point);

// An analysis of the solution's first `point` characters with the run's rule and answers: the
// board, the counts and the split solution are those of a person pasting that much and pressing
// "Analyse". A run of pushes under way at the point counts as ended, as at the end of any text.
// Answers beyond those the run was given are No, as the checker answers.
void analyseAtPoint(HeadlessAnalysis &analysis, const RunInput &run, std::int64_t point);

// A run's solution as a person steps through it: any point from 0 (the start position) to the
// last letter the run replayed, and the letters that push a box along the way.
class SolutionBrowser
{
public:
    explicit SolutionBrowser(RunInput run);

    const RunInput &run() const { return m_run; }
    // The last letter the run replayed: its moves count. 0 when the level could not be played.
    std::int32_t lastPoint() const { return m_lastPoint; }

    // Analyses the solution up to the point, clamped to 0..lastPoint(), and keeps it shown.
    const HeadlessAnalysis &goTo(std::int64_t point);
    std::int32_t point() const { return m_point; }
    const HeadlessAnalysis &analysis() const { return *m_analysis; }

    // The nearest letter before or after a point that pushes a box, or the point itself when
    // there is none that way.
    std::int32_t previousPush(std::int32_t from) const;
    std::int32_t nextPush(std::int32_t from) const;

    // The whole solution split at the point, as the solution area shows the text of a run that
    // stopped there: the letters done, as corrected, then a blank line and the rest.
    std::string splitSolution() const;

    // For a slider's value: "Letter 120 of 8,003: move 98, push 22".
    std::string pointText() const;

private:
    RunInput m_run;
    std::int32_t m_lastPoint = 0;
    // Pushes made up to each point, from the run replayed once in full.
    std::vector<std::int16_t> m_pushesAt;
    std::int32_t m_point = 0;
    std::unique_ptr<HeadlessAnalysis> m_analysis;
};
