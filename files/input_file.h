#pragma once

#include <iosfwd>
#include <string>

// The whole text of a file: its bytes, or UTF-8 decoded from UTF-16 (file_text.h); "-" reads
// standardInput to its end. Throws FileError naming the file and the reason when it cannot be
// read.
std::string readInput(const std::string &path, std::istream &standardInput);

// How reports name an input: its path as given, or "standard input" for "-".
std::string inputName(const std::string &path);
// How messages name it: the path in quotes, or "standard input".
std::string quotedInputName(const std::string &path);
