#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Texts travel as UTF-8; the analysis counts characters, that is code points. Bytes that are not
// valid UTF-8 count as U+FFFD, one for each maximal subpart of an ill-formed sequence, so no
// input can break the counting.

std::u32string toUtf32(std::string_view utf8);
std::string toUtf8(std::u32string_view utf32);
// A character of two to four bytes; appendUtf8 writes the others itself.
void appendUtf8Sequence(std::string &out, char32_t c);
inline void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80)
        out.push_back(static_cast<char>(c));
    else
        appendUtf8Sequence(out, c);
}

// The text with each maximal subpart of every ill-formed sequence replaced by U+FFFD.
std::string validUtf8(std::string_view bytes);
// The same, reusing the text's own storage when it is valid already, as most texts are.
std::string validUtf8(std::string &&bytes);
bool isValidUtf8(std::string_view bytes);
// The number of characters of a valid UTF-8 text, counted while checking it; nothing for bytes
// that are not valid UTF-8.
std::optional<std::size_t> validCharacterCount(std::string_view bytes);

// Byte offsets at which the first `limit` characters of a valid UTF-8 text start. A text whose
// first characters are all ASCII, as solutions are, needs no table: a character starts at its
// own position.
class CharacterStarts
{
public:
    CharacterStarts() = default;
    CharacterStarts(std::string_view validUtf8Text, std::size_t limit);

    // How many characters are indexed: the limit, or fewer in a shorter text.
    std::size_t size() const { return m_count; }
    std::size_t operator[](std::size_t character) const
    {
        return m_starts.empty() ? character : m_starts[character];
    }

private:
    std::size_t m_count = 0;
    std::vector<std::size_t> m_starts;
};

// The number of characters of a valid UTF-8 text.
std::int32_t characterCount(std::string_view validUtf8Text);

// The length of a valid UTF-8 text in UTF-16 units, as a toolkit's or a browser's text counts
// positions: a character of four bytes takes two.
std::size_t utf16Length(std::string_view validUtf8Text);

// The character that starts at a byte offset of a valid UTF-8 text.
char32_t characterAt(std::string_view validUtf8Text, std::size_t start);

// Where a text's new version differs from the old one, for a view that hands a long text to its
// toolkit in UTF-16: the units that both versions share at their start and at their end, and
// the new version's bytes between them. The cuts fall between characters, so the bytes between
// decode alone as they do within the whole text, whatever they hold.
struct TextChange
{
    std::size_t sharedStartUnits = 0;
    std::size_t sharedEndUnits = 0;
    std::string_view replacement;
};
// Nothing when a shared part is not valid UTF-8: its length in units would depend on how the
// bytes around it decode.
std::optional<TextChange> textChange(std::string_view before, std::string_view after);
