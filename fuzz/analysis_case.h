#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <string_view>

// One analysis as a user runs it: the texts pasted, the rule picked, the answers given to the
// correction questions, and the clicks made between two replayed steps.
struct AnalysisCase
{
    std::string level;
    std::string solution;
    bool freeRule = false;
    std::string slowDown = "0";
    std::deque<bool> answers; // once they run out every answer is No

    // The replayed step, counted from 1, after which the user clicks; 0 for never.
    int switchRuleAt = 0;
    int resetAt = 0;
    int analyseAt = 0;
    int stopAt = 0; // the window asks the run to end, as when it is closed

    // "Reset to 0" is also pressed after the first step whose delay would count further.
    std::int32_t longestDelay = std::numeric_limits<std::int32_t>::max();
};

// Reads fuzz input as an analysis: the level, the solution, the slow-down text, the answers and
// the options, separated by NUL bytes; a missing slow-down text is "0". An answer byte with its
// low bit set is a Yes. The option bytes, each 0 when missing, are: the rule (low bit set: the
// free rule); the step of a rule switch (0: none); the step of "Reset to 0", the byte modulo 3
// plus 1; the step of a press of "Analyse" (0: none); the step of a stop request (0: none).
// "Reset to 0" is thus always pressed by the third step, and at once when the factor is above 1,
// so that no input spends more than a few milliseconds in step delays.
AnalysisCase analysisCaseFromBytes(std::string_view bytes);
