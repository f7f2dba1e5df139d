#include "collection_reader.h"

#include "rle.h"
#include "text_lines.h"
#include "unicode_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>

namespace {

enum class LineKind { Blank, Comment, XsbComment, BoardRow, Moves, Text };

struct Line
{
    const TextLine *source;
    LineKind kind;
    bool inCommentBlock = false; // text of a Comment: block, never a key or a title
    bool holdsWall = false;      // a board row that can start a board
};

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

constexpr CharacterSet boardSymbols("#@+$*.-_pPbB");
constexpr CharacterSet boardRowCharacters(" 0123456789()|#@+$*.-_pPbB");
constexpr CharacterSet moveLetters("lurdLURD");
constexpr CharacterSet movesLineCharacters(" \t0123456789()[]{}lurdLURD");
constexpr CharacterSet otherGameMarks("[]{}");
constexpr CharacterSet reverseModeMarks("[]");

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isSpace);
}

std::string_view trimmed(std::string_view text)
{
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

// "Key: value" or "Key = value", as collections write properties; the key in lower case.
struct Property
{
    std::string key;
    std::string value;
};

std::optional<Property> propertyOf(std::string_view text)
{
    const auto separatorAt
        = std::find_if(text.begin(), text.end(), [](char c) { return c == ':' || c == '='; });
    if (separatorAt == text.end())
        return std::nullopt;
    const auto separator = static_cast<std::size_t>(separatorAt - text.begin());
    const std::string_view key = trimmed(text.substr(0, separator));
    if (key.empty()
        || key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_ ")
               != std::string_view::npos)
        return std::nullopt;
    return Property{lowerAscii(key), std::string(trimmed(text.substr(separator + 1)))};
}

// U+FFFD, which an invalid byte became, may stand in a board row: it is a symbol error of the
// board, for the analysis to count, not the end of the board.
bool isBoardRow(std::string_view text)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    if (boardRowCharacters.holdsAll(text))
        return boardSymbols.holdsAny(text);
    if (text.find(replacement) == std::string_view::npos)
        return false;
    std::string symbols(text);
    for (std::size_t at = symbols.find(replacement); at != std::string::npos;
         at = symbols.find(replacement, at))
        symbols.replace(at, replacement.size(), "-");
    return boardRowCharacters.holdsAll(symbols) && boardSymbols.holdsAny(symbols);
}

bool isMovesLine(std::string_view text)
{
    return movesLineCharacters.holdsAll(text) && moveLetters.holdsAny(text);
}

std::vector<Line> classify(const std::vector<TextLine> &lines)
{
    std::vector<Line> result;
    result.reserve(lines.size());
    bool inBlock = false;
    for (const TextLine &line : lines) {
        const std::string_view text = line.text;
        if (inBlock) {
            const auto property = propertyOf(text);
            if (property && (property->key == "comment-end" || property->key == "comment_end"))
                inBlock = false;
            result.push_back({&line, LineKind::Text, true});
            continue;
        }
        if (isBlank(text)) {
            result.push_back({&line, LineKind::Blank});
        } else if (text.starts_with("::")) {
            result.push_back({&line, LineKind::Comment});
        } else if (text.starts_with(";")) {
            result.push_back({&line, LineKind::XsbComment});
        } else if (isBoardRow(text)) {
            result.push_back(
                {&line, LineKind::BoardRow, false, text.find('#') != std::string_view::npos});
        } else if (isMovesLine(text)) {
            result.push_back({&line, LineKind::Moves});
        } else {
            const auto property = propertyOf(text);
            inBlock = property && property->key == "comment" && property->value.empty();
            result.push_back({&line, LineKind::Text, inBlock});
        }
    }
    return result;
}

std::string atLine(int number, std::string_view what)
{
    return "line " + std::to_string(number) + ": " + std::string(what);
}

char canonicalSymbol(char c)
{
    switch (c) {
    case '-':
    case '_':
        return ' ';
    case 'p':
        return '@';
    case 'P':
        return '+';
    case 'b':
        return '$';
    case 'B':
        return '*';
    default:
        return c;
    }
}

// The board's rows as XSB text; a row with a broken count is kept as written, so that the
// analysis shows its symbol errors, and the first such row is the puzzle's problem.
// All the counts of one file expand to at most this many characters, so that a small file cannot
// fill the memory with many lines of large counts.
constexpr std::size_t maximumFileExpansion = std::size_t{1} << 25;

// Expands a line within what is left of the file's allowance.
RleResult expandWithin(std::string_view text, std::size_t &expandedSoFar)
{
    RleResult expanded = expandRle(text);
    if (expanded.isExpanded() && expanded.text.size() > maximumFileExpansion - expandedSoFar) {
        expanded.text.clear();
        expanded.error = "the file's counts expand to more than "
                         + std::to_string(maximumFileExpansion) + " characters";
        expandedSoFar = maximumFileExpansion;
    }
    expandedSoFar += expanded.text.size();
    return expanded;
}

void readBoard(const std::vector<Line> &lines, std::size_t first, std::size_t end, Puzzle &puzzle,
               std::size_t &expandedSoFar)
{
    std::vector<std::string> rows;
    for (std::size_t i = first; i < end; ++i) {
        const TextLine &line = *lines[i].source;
        RleResult expanded = expandWithin(line.text, expandedSoFar);
        if (!expanded.isExpanded()) {
            if (puzzle.problem.empty())
                puzzle.problem = atLine(line.number, expanded.error);
            rows.emplace_back(line.text);
            continue;
        }
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = expanded.text.find('|', start);
            std::string row
                = expanded.text.substr(start, std::min(bar, expanded.text.size()) - start);
            for (char &c : row)
                c = canonicalSymbol(c);
            rows.push_back(std::move(row));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
    }
    // A count before a character of several bytes repeats its first byte only.
    for (std::string &row : rows) {
        if (std::any_of(row.begin(), row.end(), [](char c) { return (c & 0x80) != 0; }))
            row = validUtf8(row);
    }
    puzzle.line = lines[first].source->number;
    puzzle.rows = static_cast<int>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i != 0)
            puzzle.board += "\r\n";
        puzzle.board += rows[i];
        // Characters, not bytes: every byte but a UTF-8 continuation byte starts one.
        const auto characters = std::count_if(rows[i].begin(), rows[i].end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        puzzle.width = std::max(puzzle.width, static_cast<int>(characters));
    }
}

MovesSection readMoves(const std::vector<Line> &lines, std::size_t first, std::size_t end,
                       std::size_t &expandedSoFar)
{
    MovesSection section;
    section.line = lines[first].source->number;
    const auto holdsAnyOf = [&](const CharacterSet &set) {
        return std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(first),
                           lines.begin() + static_cast<std::ptrdiff_t>(end),
                           [&](const Line &line) { return set.holdsAny(line.source->text); });
    };
    if (holdsAnyOf(otherGameMarks)) {
        if (holdsAnyOf(reverseModeMarks)) {
            section.kind = MovesKind::Reverse;
            section.problem = atLine(section.line, "a reverse-mode game");
        } else {
            section.kind = MovesKind::MultiPusher;
            section.problem = atLine(section.line, "a game with several sokobans");
        }
        return section;
    }
    std::size_t written = 0;
    for (std::size_t i = first; i < end; ++i)
        written += lines[i].source->text.size();
    section.moves.reserve(written);
    // A count is read within its line: "3" at the end of one line and "r" on the next is an
    // error, as a broken line is more likely than a count split on purpose.
    std::string lineLetters;
    for (std::size_t i = first; i < end; ++i) {
        const std::string_view text = lines[i].source->text;
        lineLetters.clear();
        std::copy_if(text.begin(), text.end(), std::back_inserter(lineLetters),
                     [](char c) { return c != ' ' && c != '\t'; });
        RleResult expanded = expandWithin(lineLetters, expandedSoFar);
        if (!expanded.isExpanded()) {
            section.kind = MovesKind::Unreadable;
            section.problem = atLine(lines[i].source->number, expanded.error);
            section.moves.clear();
            return section;
        }
        if (section.moves.size() + expanded.text.size() > maximumExpansion) {
            section.kind = MovesKind::Unreadable;
            section.problem = atLine(lines[i].source->number, "too many moves");
            section.moves.clear();
            return section;
        }
        section.moves += expanded.text;
    }
    return section;
}

// Text lines gathered since the last board or moves section, waiting to know whether the last
// of them is the title of what comes next.
struct TextRun
{
    struct Entry
    {
        const Line *line;
        bool afterBlank;
    };
    std::vector<Entry> entries;

    // The title of what comes next, taken out of the run; empty when there is none.
    std::string takeTitle()
    {
        if (entries.empty())
            return {};
        const Entry last = entries.back();
        if (last.line->inCommentBlock || (!last.afterBlank && entries.size() != 1))
            return {};
        const std::string_view text = trimmed(last.line->source->text);
        const auto property = propertyOf(text);
        // "Solver: YASS" after a solution, a blank line, then the next solution is a note of
        // the first, not the title of the second.
        if (property && property->key != "title")
            return {};
        entries.pop_back();
        return property ? property->value : std::string(text);
    }
};

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Whose notes a run of text is: the file's, or a puzzle's (by index, as puzzles are added
// behind it).
struct NoteOwner
{
    std::size_t puzzle = none; // the puzzle whose board or moves the notes follow
    bool isAfterMoves = false;
};

void applyNotes(TextRun &run, const NoteOwner &noteOwner, Collection &collection,
                std::string &fileGame)
{
    Puzzle *puzzle = noteOwner.puzzle != none ? &collection.puzzles[noteOwner.puzzle] : nullptr;
    for (const TextRun::Entry &entry : run.entries) {
        if (entry.line->inCommentBlock)
            continue;
        const auto property = propertyOf(entry.line->source->text);
        if (!property)
            continue;
        if (!puzzle) {
            if (property->key == "game")
                fileGame = property->value;
            else if ((property->key == "collection" || property->key == "title")
                     && collection.title.empty())
                collection.title = property->value;
        } else if (!noteOwner.isAfterMoves) {
            if (property->key == "game")
                puzzle->game = property->value;
            else if (property->key == "title" && puzzle->title.empty())
                puzzle->title = property->value;
        }
    }
    run.entries.clear();
}

// "; 12" gives "12".
std::string xsbName(const Line &line)
{
    return std::string(trimmed(std::string_view(line.source->text).substr(1)));
}

FileKind kindOf(const Collection &collection)
{
    const auto &puzzles = collection.puzzles;
    if (puzzles.empty())
        return FileKind::Empty;
    if (puzzles.size() == 1 && puzzles.front().hasBoard() && puzzles.front().sections.empty())
        return FileKind::Level;
    if (puzzles.size() == 1 && !puzzles.front().hasBoard() && puzzles.front().sections.size() == 1)
        return FileKind::Solution;
    return FileKind::Collection;
}

} // namespace

bool Puzzle::isSokoban() const
{
    return game.empty() || lowerAscii(trimmed(game)) == "sokoban";
}

namespace {

// The letters of a solution file that holds one line of LURD letters and nothing else, the
// commonest solution file there is; empty for any other file.
std::string_view plainLetters(std::string_view bytes)
{
    const std::size_t end = bytes.find_last_not_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    const std::string_view letters = bytes.substr(0, end + 1);
    // A loop rather than find_first_not_of, which searches its set for every character.
    const bool allLetters = std::all_of(letters.begin(), letters.end(), [](char c) {
        switch (c | 0x20) {
        case 'l':
        case 'u':
        case 'r':
        case 'd':
            return true;
        default:
            return false;
        }
    });
    return allLetters ? letters : std::string_view();
}

} // namespace

Collection readCollection(std::string_view bytes)
{
    // Solver output runs to millions of letters: a plain line of them is taken as it stands,
    // without going through lines, counts and titles, which would find the same.
    if (const std::string_view letters = plainLetters(bytes); !letters.empty()) {
        Collection collection;
        collection.kind = FileKind::Solution;
        MovesSection section;
        section.line = 1;
        section.moves = letters;
        collection.puzzles.emplace_back().sections.push_back(std::move(section));
        return collection;
    }
    std::string decoded;
    const std::vector<TextLine> textLinesOfFile = textLines(bytes, decoded);
    const std::vector<Line> lines = classify(textLinesOfFile);

    Collection collection;
    std::string fileGame;
    TextRun run;
    NoteOwner owner;
    bool afterBlank = true;
    std::size_t expandedSoFar = 0;
    // Where a "; name" comment stands next to a board: the one just before it and the one just
    // after it, by puzzle.
    std::vector<std::string> nameBefore;
    std::vector<std::string> nameAfter;
    // Indexes rather than optionals: GCC 12 takes a reset std::optional<size_t> for unset.
    std::size_t lastXsbComment = none; // with only blank lines since
    std::size_t xsbNameOwner = none;   // the puzzle whose board just ended

    // Moves before any board belong to a puzzle without a board.
    auto puzzleForMoves = [&]() -> Puzzle & {
        if (collection.puzzles.empty()) {
            collection.puzzles.emplace_back();
            nameBefore.emplace_back();
            nameAfter.emplace_back();
        }
        return collection.puzzles.back();
    };

    std::size_t i = 0;
    while (i < lines.size()) {
        const Line &line = lines[i];
        switch (line.kind) {
        case LineKind::Blank:
            afterBlank = true;
            ++i;
            continue;
        case LineKind::Comment:
            ++i;
            continue;
        case LineKind::XsbComment:
            if (xsbNameOwner != none)
                nameAfter[xsbNameOwner] = xsbName(line);
            xsbNameOwner = none;
            lastXsbComment = i;
            ++i;
            continue;
        case LineKind::BoardRow:
            if (line.holdsWall)
                break;
            // A row without a wall cannot start a board: it is text.
            [[fallthrough]];
        case LineKind::Text:
            run.entries.push_back({&line, afterBlank});
            afterBlank = false;
            lastXsbComment = none;
            xsbNameOwner = none;
            ++i;
            continue;
        case LineKind::Moves:
            break;
        }

        std::string title = run.takeTitle();
        applyNotes(run, owner, collection, fileGame);
        std::size_t end = i + 1;
        if (line.kind == LineKind::BoardRow) {
            while (end < lines.size() && lines[end].kind == LineKind::BoardRow)
                ++end;
            Puzzle &puzzle = collection.puzzles.emplace_back();
            puzzle.title = std::move(title);
            readBoard(lines, i, end, puzzle, expandedSoFar);
            nameBefore.push_back(lastXsbComment != none ? xsbName(lines[lastXsbComment]) : "");
            nameAfter.emplace_back();
            xsbNameOwner = collection.puzzles.size() - 1;
            owner = {collection.puzzles.size() - 1, false};
        } else {
            while (end < lines.size() && lines[end].kind == LineKind::Moves)
                ++end;
            Puzzle &puzzle = puzzleForMoves();
            MovesSection &section
                = puzzle.sections.emplace_back(readMoves(lines, i, end, expandedSoFar));
            section.title = std::move(title);
            xsbNameOwner = none;
            owner = {collection.puzzles.size() - 1, true};
        }
        lastXsbComment = none;
        afterBlank = false;
        i = end;
    }
    applyNotes(run, owner, collection, fileGame);

    // An XSB collection names its boards either all before or all after; the first board
    // tells which.
    const bool namesBefore = !nameBefore.empty() && !nameBefore.front().empty();
    for (std::size_t p = 0; p < collection.puzzles.size(); ++p) {
        Puzzle &puzzle = collection.puzzles[p];
        if (puzzle.title.empty())
            puzzle.title = namesBefore ? nameBefore[p] : nameAfter[p];
        if (puzzle.game.empty())
            puzzle.game = fileGame;
        if (!puzzle.hasBoard() && collection.puzzles.size() > 1)
            puzzle.problem = atLine(puzzle.sections.front().line, "moves before any board");
    }
    collection.kind = kindOf(collection);
    return collection;
}
