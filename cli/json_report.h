#pragma once

#include <iosfwd>

struct HeadlessAnalysis;

// The report for programs: one JSON object with the rule, the three frames' figures, the final
// texts of the solution, the animated board and the useful level, and the questions asked. A
// count is an integer, a verdict true or false, and a blank field null.
void writeJsonReport(const HeadlessAnalysis &analysis, std::ostream &out);
