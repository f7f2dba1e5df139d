#include "files/text_lines.h"

#include "core/unicode_text.h"

#include <algorithm>

std::vector<TextLine> textLines(std::string_view bytes, std::string &decoded)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(byteOrderMark))
        bytes.remove_prefix(byteOrderMark.size());
    // Most files are valid UTF-8 already: their lines stay in the caller's bytes.
    std::string_view text = bytes;
    if (!isValidUtf8(bytes)) {
        decoded = validUtf8(bytes);
        text = decoded;
    }

    std::vector<TextLine> lines;
    // Exact for LF and CR LF files: a guess would waste memory, and fresh memory costs more to
    // touch than counting does.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // A plain loop: find_first_of with a set searches the set for every character.
    std::size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back({text.substr(start, end - start), number++});
        start = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return lines;
}
