#pragma once

#include <stdexcept>

// Arguments the checker cannot run with. what() is the one-line
// reason shown on standard error; the checker then exits with status 2 and writes no report.
class CheckError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
