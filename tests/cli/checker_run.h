#pragma once

#include "cli/checker.h"

#include <sstream>
#include <string>
#include <vector>

// What the checker gave for one command line, run in process with nothing on standard input.
struct CheckerRun
{
    int status = 0;
    std::string out;
    std::string err;
};

// `arguments` start with the program's name, as argv does.
inline CheckerRun runCheckerWith(const std::vector<std::string> &arguments)
{
    std::vector<const char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    std::istringstream noInput;
    std::ostringstream out, err;
    CheckerRun run;
    run.status = runChecker(static_cast<int>(argv.size()), argv.data(), noInput, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}
