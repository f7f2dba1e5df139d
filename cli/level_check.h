#pragma once

#include "cli/check_options.h"

#include <iosfwd>
#include <string>

// A level and its solution judged exactly as they stand, as the window judges a paste of them:
// the analysis runs on the in-memory view with the options' rule and answers, the report in the
// options' form goes to out, and the result is the exit status (checker.h).
int checkLevelAndSolution(std::string level, std::string solution, const CheckOptions &options,
                          std::ostream &out);
