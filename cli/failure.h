#pragma once

#include "core/run_failure.h"

#include <optional>

struct HeadlessAnalysis;

// The failure of the analysis's last run, or nothing when it found a valid solution that
// solves its level. A level that is not valid makes its solution not checkable.
std::optional<Failure> failureOf(const HeadlessAnalysis &analysis);
