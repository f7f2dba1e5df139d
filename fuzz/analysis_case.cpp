/*
 * Turns raw fuzz bytes into one AnalysisCase by cutting them at NUL bytes into up to five sections
 * and reading single option bytes, so that any input, however short, gives a case to run.
 */
#include "fuzz/analysis_case.h"

#include <array>
#include <cstddef>

namespace {

// One unit of the slow-down factor, in iterations of the step delay: about a millisecond.
constexpr std::int32_t factorOneDelay = 100000;
// resetAt is 1 + byte % 3: an option byte of 5 gives 3.
constexpr int lastResetStep = 3;

} // namespace

AnalysisCase analysisCaseFromBytes(std::string_view bytes)
{
    enum Section { Level, Solution, SlowDown, Answers, Options, SectionCount };
    std::array<std::string_view, SectionCount> sections{};
    int found = 0;
    while (found < SectionCount) {
        // Only the first four sections end at a NUL; the options take the rest, NULs included.
        // Without a further NUL the section runs to the end, so found counts the sections present.
        const std::size_t end = found + 1 < SectionCount ? bytes.find('\0') : bytes.npos;
        sections[static_cast<std::size_t>(found++)] = bytes.substr(0, end);
        if (end == bytes.npos)
            break;
        bytes.remove_prefix(end + 1);
    }

    const std::string_view options = sections[Options];
    const auto option = [&](std::size_t i) {
        return i < options.size() ? static_cast<unsigned char>(options[i]) : 0;
    };

    AnalysisCase run;
    run.level = sections[Level];
    run.solution = sections[Solution];
    if (found > SlowDown)
        run.slowDown = sections[SlowDown];
    for (char answer : sections[Answers])
        run.answers.push_back((static_cast<unsigned char>(answer) & 1) != 0);
    run.freeRule = (option(0) & 1) != 0;
    run.switchRuleAt = option(1);
    run.resetAt = 1 + option(2) % lastResetStep;
    run.analyseAt = option(3);
    run.stopAt = option(4);
    run.longestDelay = factorOneDelay;
    return run;
}
