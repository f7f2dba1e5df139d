#pragma once

#include <iosfwd>
#include <string>

// The whole content of a file, byte for byte; "-" reads standardInput to its end. Throws
// FileError naming the file and the reason when it cannot be read.
std::string readInput(const std::string &path, std::istream &standardInput);
