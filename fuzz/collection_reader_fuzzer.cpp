// The collection reader on any bytes: whatever the file, every board it returns is valid UTF-8
// with as many rows as it says, every section it calls checkable holds LURD letters only, every
// other one says why, and lines count up through the file.
#include "core/unicode_text.h"
#include "files/collection_reader.h"
#include "files/rle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts on the first broken invariant, so libFuzzer keeps the input as a crash; a holding check
// prints nothing.
void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "collection reader invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The raw bytes are read as text as they are, NUL and invalid UTF-8 included.
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const Collection collection = readCollection(input);
    // Starting at 0 requires the first board's line to be at least 1, and the strict comparison
    // rejects two boards on one line.
    int lastLine = 0;
    std::size_t boards = 0;
    std::size_t sections = 0;
    for (const Puzzle &puzzle : collection.puzzles) {
        if (puzzle.hasBoard()) {
            ++boards;
            require(puzzle.line > lastLine, "boards in the order of their lines");
            lastLine = puzzle.line;
            require(validUtf8(puzzle.board) == puzzle.board, "a board is valid UTF-8");
            std::size_t breaks = 0;
            // The search resumes two bytes past each match, so "a\r\n\r\nb" counts two breaks and
            // three rows, and a board without CR LF must have one row.
            for (std::size_t at = puzzle.board.find("\r\n"); at != std::string::npos;
                 at = puzzle.board.find("\r\n", at + 2))
                ++breaks;
            require(static_cast<std::size_t>(puzzle.rows) == breaks + 1,
                    "rows are what CR LF separates");
            // Any of these characters may remain in a board only when the puzzle reports a
            // problem.
            require(puzzle.board.find_first_of("-_pPbB") == std::string::npos
                        || !puzzle.problem.empty(),
                    "SOK spellings become XSB symbols");
        }
        for (const MovesSection &section : puzzle.sections) {
            ++sections;
            require(section.line > 0, "a section has a line");
            // Only Forward sections carry moves; every other kind must leave them empty and give a
            // reason.
            if (section.kind == MovesKind::Forward) {
                require(section.moves.find_first_not_of("lurdLURD") == std::string::npos,
                        "a checkable section holds LURD letters only");
                require(section.moves.size() <= maximumExpansion, "a section's size is bounded");
            } else {
                require(section.moves.empty() && !section.problem.empty(),
                        "a section that cannot be checked says why");
            }
        }
    }
    // The totals over all puzzles must fit the kind: one board and one section together pass only
    // as a Collection.
    switch (collection.kind) {
    case FileKind::Empty:
        require(boards == 0 && sections == 0, "an empty file holds nothing");
        break;
    case FileKind::Level:
        require(boards == 1 && sections == 0, "a level file holds one board");
        break;
    case FileKind::Solution:
        require(boards == 0 && sections == 1, "a solution file holds one section");
        break;
    case FileKind::Collection:
        require(boards + sections > 1, "a collection holds more than one thing");
        break;
    }
    return 0;
}
