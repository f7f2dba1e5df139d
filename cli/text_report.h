#pragma once

#include <iosfwd>

struct HeadlessAnalysis;

// The report for people: the window's three frames with their captions, "-" for a blank field,
// where and why the solution failed, the correction questions with their answers, and the
// useful level when there is one.
void writeTextReport(const HeadlessAnalysis &analysis, std::ostream &out);
