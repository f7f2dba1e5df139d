#pragma once

#include "cli/failure.h"
#include "cli/json_text.h"

#include <iosfwd>
#include <optional>

struct HeadlessAnalysis;

// The report for programs: one JSON object with the rule, the three frames' figures, the final
// texts of the solution, the animated board and the useful level, the questions asked and where
// and why the solution failed. A count is an integer, a verdict true or false, and a blank field
// null.
void writeJsonReport(const HeadlessAnalysis &analysis, std::ostream &out);

// Parts of the report, for the report of a collection.
ReportJson levelJson(const HeadlessAnalysis &analysis);
ReportJson solutionJson(const HeadlessAnalysis &analysis);
// null for no failure; a position and a letter only for a failure at a letter.
ReportJson failureJson(const std::optional<Failure> &failure);
