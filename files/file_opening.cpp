/*
 * Maps an opened file to what the level and solution areas receive, and words the notes and
 * refusal shown while choosing. plainFileTexts first decides whether the bytes go whole into one
 * area; when it gives nothing, chosenTexts takes a puzzle and section of the collection, and
 * puzzleBlock and sectionNote explain each list entry.
 */
#include "files/file_opening.h"

#include "core/unicode_text.h"
#include "files/plain_text.h"

#include <algorithm>

std::optional<OpenedTexts> plainFileTexts(std::string_view bytes)
{
    switch (plainText(bytes)) {
    case PlainText::Level:
        return OpenedTexts{validUtf8(bytes), std::nullopt};
    case PlainText::Solution:
        return OpenedTexts{std::nullopt, validUtf8(bytes)};
    case PlainText::None:
        break;
    }
    return std::nullopt;
}

OpenedTexts chosenTexts(const Collection &collection, std::size_t puzzle,
                        std::optional<std::size_t> section)
{
    const Puzzle &chosen = collection.puzzles.at(puzzle);
    OpenedTexts texts;
    if (chosen.hasBoard())
        texts.level = chosen.board;
    // A level file leaves the solution unset so the area keeps its moves; otherwise choosing no
    // section clears that area with an empty string.
    if (collection.kind != FileKind::Level)
        texts.solution = section ? chosen.sections.at(*section).moves : std::string();
    return texts;
}

std::string nothingToOpenMessage(std::string_view fileName)
{
    return "Cannot open '" + std::string(fileName)
           + "': it holds no level, solution or collection.";
}

std::string puzzleBlock(const Puzzle &puzzle)
{
    // Only forward sections can be checked without a board, so a boardless puzzle holding just
    // reverse or multi-pusher moves is blocked.
    const bool hasCheckableSection = std::any_of(
        puzzle.sections.begin(), puzzle.sections.end(),
        [](const MovesSection &section) { return section.kind == MovesKind::Forward; });
    if (!puzzle.hasBoard() && !hasCheckableSection)
        return "no board";
    if (!puzzle.isSokoban())
        return puzzle.game;
    return {};
}

std::string sectionNote(const MovesSection &section)
{
    switch (section.kind) {
    case MovesKind::Forward:
        return std::to_string(section.moves.size());
    case MovesKind::Reverse:
        return "reverse mode";
    case MovesKind::MultiPusher:
        return "several sokobans";
    case MovesKind::Unreadable:
        return section.problem;
    }
    return {};
}
