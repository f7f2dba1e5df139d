/*
 * Sorts the lines of a file by their characters and pulls keys and values out of note and header
 * lines. Character tests go through constant 256-entry tables. classify tries the kinds in a fixed
 * order (blank, "::", ";", board row, moves, text), so a line that fits several takes the first.
 * LineClassifier keeps one flag between calls, so a file's lines must be fed to one classifier in
 * order.
 */
#include "files/line_kind.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Sets of characters as tables: lines are tested against them character by character, and a
// search through a set for every character would cost more than the rest of the reading.
class CharacterSet
{
public:
    constexpr explicit CharacterSet(std::string_view members)
    {
        for (char c : members)
            m_has[static_cast<unsigned char>(c)] = true;
    }
    // The cast to unsigned char makes bytes above 0x7F index entries 128 to 255 rather than a
    // negative position.
    constexpr bool has(char c) const { return m_has[static_cast<unsigned char>(c)]; }
    bool holdsAll(std::string_view text) const
    {
        return std::all_of(text.begin(), text.end(), [this](char c) { return has(c); });
    }
    bool holdsAny(std::string_view text) const
    {
        return std::any_of(text.begin(), text.end(), [this](char c) { return has(c); });
    }

private:
    std::array<bool, 256> m_has{};
};

// boardSymbols lacks digits, spaces, parentheses and bars, so a row needs one real symbol: a line
// such as "12" is neither a board row nor moves and falls to text.
constexpr CharacterSet boardSymbols("#@+$*.-_pPbB");
// Board rows allow spaces but not tabs, while moves lines allow both.
constexpr CharacterSet boardRowCharacters(" 0123456789()|#@+$*.-_pPbB");
constexpr CharacterSet moveLetters("lurdLURD");
constexpr CharacterSet movesLineCharacters(" \t0123456789()[]{}lurdLURD");
constexpr CharacterSet keyCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_ ");

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// U+FFFD, which an invalid byte became, may stand in a board row: it is a symbol error of the
// board, for the analysis to count, not the end of the board.
bool isBoardRow(std::string_view text)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    if (boardRowCharacters.holdsAll(text))
        return boardSymbols.holdsAny(text);
    // A line with other foreign bytes and no replacement sequence fails here without the slower
    // scan.
    if (text.find(replacement) == std::string_view::npos)
        return false;
    // On this path no board symbol is required: a line of just U+FFFD and spaces counts as a row.
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, replacement.size()) == replacement)
            at += replacement.size();
        else if (!boardRowCharacters.has(text[at++]))
            return false;
    }
    return true;
}

bool isMovesLine(std::string_view text)
{
    return movesLineCharacters.holdsAll(text) && moveLetters.holdsAny(text);
}

bool isKey(std::string_view key)
{
    return !key.empty() && keyCharacters.holdsAll(key);
}

} // namespace

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0 to 32 and DEL are blank; bytes of multi-byte UTF-8 are above 0x7F and are not.
        return byte <= ' ' || byte == 0x7F;
    });
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed, so a trailing carriage return stays.
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<Property> propertyOf(std::string_view text)
{
    // The first ':' or '=' splits the line, so "Title: a=b" gives key "title" and value "a=b".
    const auto separatorAt
        = std::find_if(text.begin(), text.end(), [](char c) { return c == ':' || c == '='; });
    if (separatorAt == text.end())
        return std::nullopt;
    const auto separator = static_cast<std::size_t>(separatorAt - text.begin());
    const std::string_view key = trimmed(text.substr(0, separator));
    // Keys hold only letters, spaces, '-' and '_', so "Level 1: x" is not a property.
    if (!isKey(key))
        return std::nullopt;
    return Property{lowerAscii(key), std::string(trimmed(text.substr(separator + 1)))};
}

std::vector<Property> headerProperties(std::string_view text)
{
    text = trimmed(text);
    // Dropping one trailing bar makes "TITLE|Microban|AUTHOR|Someone|" split into four fields
    // rather than five with an empty last.
    if (text.ends_with('|'))
        text.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        // When no bar is left, bar is npos, and substr takes the rest of the text.
        fields.push_back(text.substr(start, bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // A lone field or an odd count is no header, and one bad key below rejects the whole line.
    if (fields.size() < 2 || fields.size() % 2 != 0)
        return {};
    std::vector<Property> properties;
    for (std::size_t i = 0; i < fields.size(); i += 2) {
        const std::string_view key = trimmed(fields[i]);
        if (!isKey(key))
            return {};
        properties.push_back({lowerAscii(key), std::string(trimmed(fields[i + 1]))});
    }
    return properties;
}

ClassifiedLine LineClassifier::classify(std::string_view text)
{
    // Inside a block every line is text, even blanks and board rows; the "Comment-End:" line
    // itself is still reported as in the block.
    if (m_inCommentBlock) {
        const auto property = propertyOf(text);
        if (property && (property->key == "comment-end" || property->key == "comment_end"))
            m_inCommentBlock = false;
        return {LineKind::Text, true};
    }
    if (isBlank(text))
        return {LineKind::Blank};
    if (text.starts_with("::"))
        return {LineKind::Comment};
    if (text.starts_with(";"))
        return {LineKind::XsbComment};
    // Only rows holding '#' can start a board.
    if (isBoardRow(text))
        return {LineKind::BoardRow, false, text.find('#') != std::string_view::npos};
    if (isMovesLine(text))
        return {LineKind::Moves};
    const auto property = propertyOf(text);
    // Only a "Comment:" with an empty value opens a block; "Comment: note" is a single text line.
    m_inCommentBlock = property && property->key == "comment" && property->value.empty();
    return {LineKind::Text, m_inCommentBlock};
}
