#include "unicode_text.h"

#include <utf8.h>

#include <iterator>

std::string validUtf8(std::string_view bytes)
{
    if (utf8::is_valid(bytes.begin(), bytes.end()))
        return std::string(bytes);
    std::string valid;
    valid.reserve(bytes.size());
    utf8::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(valid));
    return valid;
}

std::u32string toUtf32(std::string_view utf8Text)
{
    const std::string valid = validUtf8(utf8Text);
    std::u32string out;
    out.reserve(valid.size());
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else
        utf8::append(c, std::back_inserter(out));
}

std::string toUtf8(std::u32string_view utf32)
{
    std::string out;
    out.reserve(utf32.size());
    for (char32_t c : utf32)
        appendUtf8(out, c);
    return out;
}

std::vector<std::size_t> characterStarts(std::string_view validUtf8Text)
{
    std::vector<std::size_t> starts;
    starts.reserve(validUtf8Text.size());
    for (std::size_t i = 0; i < validUtf8Text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(validUtf8Text[i]);
        if ((byte & 0xC0) != 0x80)
            starts.push_back(i);
    }
    return starts;
}

char32_t characterAt(std::string_view validUtf8Text, std::size_t start)
{
    return utf8::unchecked::peek_next(validUtf8Text.begin() + static_cast<std::ptrdiff_t>(start));
}
