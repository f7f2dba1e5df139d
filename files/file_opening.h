#pragma once

#include "files/collection.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// What opening a file puts into the two input areas, for the window and the page alike.

// The texts that go into the areas; an area without one keeps its text.
struct OpenedTexts
{
    std::optional<std::string> level;
    std::optional<std::string> solution;
};

// A plain level or solution file (plain_text.h) goes into its area whole, as a paste of it
// would: every line break and empty line kept, nothing decoded, ill-formed UTF-8 replaced as
// everywhere. Nothing for any other file, which is read as a collection and chosen from.
std::optional<OpenedTexts> plainFileTexts(std::string_view bytes);

// A puzzle chosen from a collection and one of its sections, or none. Moves without a board are
// for whatever level the area holds, and a level alone keeps the solution there; a puzzle of a
// collection comes with its letters, or none.
OpenedTexts chosenTexts(const Collection &collection, std::size_t puzzle,
                        std::optional<std::size_t> section);

// The message that refuses a file that holds no level, solution or collection (an empty file, a
// program, a text without a board or moves), naming the file.
std::string nothingToOpenMessage(std::string_view fileName);

// Why a puzzle cannot be chosen ("no board", or the game its board is for); empty when it can.
std::string puzzleBlock(const Puzzle &puzzle);

// What a list shows of a section: its number of moves, or why it cannot be checked.
std::string sectionNote(const MovesSection &section);
