#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one line of a level, solution or collection file is, judged by its characters alone.
enum class LineKind {
    Blank,      // nothing but spaces, tabs and other control characters, such as a NUL
    Comment,    // "::" first: for a person reading the file, never shown
    XsbComment, // ";" first: in XSB collections it names the board next to it
    BoardRow,   // board symbols, counts, parentheses and "|", with at least one symbol
    Moves,      // LURD letters, counts, parentheses, spaces and "[" "]" "{" "}"
    Text,       // titles and notes
};

struct ClassifiedLine
{
    LineKind kind = LineKind::Blank;
    bool inCommentBlock = false; // text of a "Comment:" block, never a key or a title
    bool holdsWall = false;      // a board row that can start a board
};

// Classifies the lines of one file in order: a "Comment:" line opens a block whose lines are
// text until "Comment-End:", whatever they hold.
class LineClassifier
{
public:
    ClassifiedLine classify(std::string_view text);

private:
    bool m_inCommentBlock = false;
};

// A property as collections write them, "Key: value" or "Key = value"; the key in lower case.
struct Property
{
    std::string key;
    std::string value;
};

std::optional<Property> propertyOf(std::string_view text);
// A header line of pairs, "TITLE|Microban|AUTHOR|Someone|"; empty for any other line.
std::vector<Property> headerProperties(std::string_view text);

// Nothing but spaces, tabs and other control characters: a line that parts boards as an empty
// one does. Some games part the collections of one file by a line holding a NUL.
bool isBlank(std::string_view text);

std::string_view trimmed(std::string_view text);
std::string lowerAscii(std::string_view text);
