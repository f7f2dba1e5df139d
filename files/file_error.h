#pragma once

#include <stdexcept>

// A file that cannot be read at all. what() is one line that names the file and the reason.
class FileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
