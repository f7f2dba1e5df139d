#pragma once

#include "collection.h"

#include <string_view>

// Reads a level file, a solution file or a collection in the SOK format or the older XSB
// collection style from its bytes. Never fails: every board and every moves section found is
// in the result, and those that cannot be checked say why. Whether a board is a valid level is
// not the reader's business; it only finds where boards start and end.
//
// A line is read as one of:
//   - a comment: "::" first, or ";" first (in XSB style "; 12" names the board next to it);
//   - a board row: only board symbols, counts, parentheses and "|", where a board starts at a
//     row holding a wall and runs while rows hold a symbol;
//   - a line of moves: only LURD letters, counts, parentheses, spaces and the "[" "]" "{" "}"
//     of reverse and multi-pusher games, with at least one letter;
//   - blank, or text (titles and notes). Lines of a "Comment:" ... "Comment-End:" block are
//     always text.
// A title is the last text line before a board or a moves section when a blank line precedes
// it or it is the only text line since what came before.
Collection readCollection(std::string_view bytes);
