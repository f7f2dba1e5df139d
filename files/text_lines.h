#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TextLine
{
    std::string_view text; // valid UTF-8, without its line break
    int number = 0;        // from 1, as an editor counts lines
};

// The lines of a file as its bytes come: a UTF-8 byte order mark is dropped, invalid UTF-8
// becomes U+FFFD, and CR, LF and CR LF each end a line, mixed as they may be. A last line
// without a line break is a line; an empty file has none.
// The lines are views into the bytes, or into `decoded` when some bytes had to be replaced;
// both must outlive them.
std::vector<TextLine> textLines(std::string_view bytes, std::string &decoded);
