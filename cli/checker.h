#pragma once

#include <iosfwd>

// Exit statuses of the checker.
inline constexpr int checkPassed = 0; // the level and the solution (every section) are valid
inline constexpr int checkFailed = 1; // the level or the solution (any section) is not
inline constexpr int checkNotRun = 2; // bad arguments or an unreadable input

// The whole checker for one command line: reads the level and the solution, or the collections,
// runs the window's analysis on them with the in-memory view, writes the report to out, and
// returns the exit status. A usage error or an unreadable input writes one line to err and
// nothing to out.
int runChecker(int argc, const char *const *argv, std::istream &in, std::ostream &out,
               std::ostream &err);
