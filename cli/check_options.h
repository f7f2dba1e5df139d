#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct CheckOptions
{
    bool freeRule = false;
    // Yes to every correction question; otherwise the letters of answers ('y' Yes, 'n' No)
    // answer the questions in order and every further one is answered No.
    bool correctAll = false;
    std::string answers;
    bool json = false;
    // Report the point after the solution's first `at` characters instead of the whole text;
    // for a level and its solution only.
    std::optional<std::int64_t> at;
    // Every operand is a collection file, even when there are two or one holds a level alone.
    bool collection = false;
    // A level and its solution, or collection files; "-": standard input.
    std::vector<std::string> files;
    unsigned jobs = 0; // threads for collections; 0: one per core
};

// The options of a command line. Throws CheckError for arguments the checker cannot run with.
// Returns nothing when --help or --version was asked for; the help or the version has then been
// written to helpOut.
std::optional<CheckOptions> parseCheckOptions(int argc, const char *const *argv,
                                              std::ostream &helpOut);
