#pragma once

#include <optional>
#include <string>
#include <string_view>

// The first character that the level reader counted as a symbol error, placed where a person
// finds it in the level text, and worded alike by the checker's reports, the window and the page.
//
// Lines and columns count from 1. Lines are the level's rows as the reader splits them, the rows
// that its height counts: any run of CR and LF ends a line once, so empty lines between lines
// are not counted, and line breaks before the first character end an empty line 1. Columns count
// characters (code points), not bytes; bytes that were not UTF-8 are one U+FFFD each, as the
// reader meets them.
//
// The errors are exactly those that the level's error count counts: every character other than
// CR, LF, the space and the six other XSB symbols, and every character beyond the 50 lines of 50
// characters that a level holds, even an XSB symbol. So the first error of any text stands at
// line 51 or before and at column 51 or before.
struct MapError
{
    enum class Kind { NotASymbol, BeyondColumns, BeyondLines };

    int line = 0;
    int column = 0;
    char32_t character = 0;
    Kind kind = Kind::NotASymbol;
};

// The name of a character that cannot be told by its look: a space other than U+0020, a control
// character, a mark of no width, a byte order mark, a replacement character. Empty for any other.
std::string_view characterName(char32_t character);

// "U+FEFF byte order mark" for a character with a name, "U+0078 "x"" for any other.
std::string shownCharacter(char32_t character);

// "not a symbol", "beyond 50 columns" or "beyond 50 lines".
std::string_view mapErrorReason(MapError::Kind kind);

// "line 3, column 7, U+0009 tab"; for a character beyond the level's limits the reason follows,
// as in "line 1, column 51, U+0023 "#", beyond 50 columns".
std::string mapErrorPlace(const MapError &error);

// What the level's error count shows beside its figure: "First error: " and the place, then a
// line on what a level may hold. Empty for no error.
std::string mapErrorNote(const std::optional<MapError> &error);
