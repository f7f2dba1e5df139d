#pragma once

#include "fuzz/analysis_case.h"

#include <string>
#include <string_view>
#include <vector>

class Pushtally;

// What the analysis must leave true whatever its input, checked from outside: for the fuzz
// targets and for the tests. Each check returns the broken invariants as readable lines; an
// empty list means that every one holds.

// The lines of a level text as a reader must split them: any run of CR and LF ends a line once,
// breaks before the first character leave an empty first line, breaks at the end add none.
// Invalid UTF-8 reads as U+FFFD.
std::vector<std::u32string> levelLines(std::string_view text);

// After ReadGivenMap on `text`: the counts, lines and grids hold what the text says; squares are
// stored only in rows and columns 1 to 50 and every character beyond them is a symbol error; no
// count passes 32,767; a level without a sokoban keeps the sokoban's square of before the read.
std::vector<std::string> levelReadViolations(const Pushtally &logic, std::string_view text,
                                             int mannRowBefore, int mannColBefore);

// Runs the case twice on one checker, as a user who presses "Analyse" again. After every
// replayed step: one sokoban where MannRow and MannCol say, codes 0 to 6, BoxesOnGoal and the
// number of boxes as the board holds them, the animated board drawn from Board, the split text
// and the shown counters. At the end of each run: the level's figures, errors against
// corrections, the solution text kept or written back as corrected, the verdicts, the useful
// level against its own text and its replay, the level text untouched. And the second run must
// show the same fields and ask the same questions as the first: nothing of a run carries over;
// unless a click between steps changed the run, so must a run in a view that does not look
// between steps.
std::vector<std::string> analysisViolations(const AnalysisCase &run);

// numericValue reads the number at the start of any text as the C library reads the same
// characters, and roundToInt32 takes the nearest integer, halves to even, clamped.
std::vector<std::string> numericTextViolations(std::string_view text);

// Prints every broken invariant and aborts, so that libFuzzer keeps the input as a crash.
void abortOnViolations(const std::vector<std::string> &violations);
