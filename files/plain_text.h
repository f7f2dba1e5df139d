#pragma once

#include <string_view>

// Whether a file can go into a text area exactly as it stands, as a paste of it would, or must
// be read as a collection first. A file is a collection by its structure, never by a stray byte.
enum class PlainText {
    None,     // a collection's features: titles, notes, counts, other spellings, several kinds
    Level,    // board symbols and spaces in lines
    Solution, // move letters in lines
};

// A plain level holds the squares that the level reader knows ("#", ".", "$", "@", "*", "+" and
// the space) and line breaks; a plain solution holds "lurdLURD" and line breaks. Line breaks
// are CR and LF in any number and order, empty lines included. Bytes that are not UTF-8 (U+FFFD
// once decoded, as the analysis reads them) may stand anywhere in either: a Latin-1 "é" in a row
// is a symbol error of that level, for the analysis to count, and so is a byte order mark at the
// start, as the checker reads the same file. A text with neither a board symbol nor a move
// letter (empty, blank) is not plain, and neither is one with a tab or any other character.
PlainText plainText(std::string_view bytes);
