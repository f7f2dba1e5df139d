#include "files/collection_reader.h"

#include "core/unicode_text.h"
#include "files/binary_file.h"
#include "files/line_kind.h"
#include "files/rle.h"
#include "files/text_lines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// Indexes rather than optionals: GCC 12 takes a reset std::optional<size_t> for unset.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// All the counts of one file expand to at most this many characters, so that a small file cannot
// fill the memory with many lines of large counts.
constexpr std::size_t maximumFileExpansion = std::size_t{1} << 25;

std::string atLine(int number, std::string_view what)
{
    return "line " + std::to_string(number) + ": " + std::string(what);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What a character means in a moves line or a board row beyond the letter or symbol it may be,
// as bits.
constexpr unsigned spaceMark = 1;
constexpr unsigned reverseMark = 2;
constexpr unsigned severalSokobansMark = 4;
constexpr unsigned countMark = 8;

constexpr std::array<unsigned char, 256> characterMarksTable()
{
    std::array<unsigned char, 256> marks{};
    marks[' '] = marks['\t'] = spaceMark;
    marks['['] = marks[']'] = reverseMark;
    marks['{'] = marks['}'] = severalSokobansMark;
    for (char c : std::string_view("0123456789()"))
        marks[static_cast<unsigned char>(c)] = countMark;
    return marks;
}

constexpr std::array<unsigned char, 256> characterMarks = characterMarksTable();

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

std::size_t characters(std::string_view text)
{
    // Every byte but a UTF-8 continuation byte starts a character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Several lines read as one run-length text, remembering where each began so that a fault can
// name its line.
class JoinedText
{
public:
    void append(std::string_view part, int line)
    {
        startLine(line);
        m_text += part;
    }
    // What follows in text() is of this line.
    void startLine(int line) { m_starts.emplace_back(m_text.size(), line); }
    const std::string &text() const { return m_text; }
    std::string &text() { return m_text; }
    int lineAt(std::size_t offset) const
    {
        const auto after
            = std::upper_bound(m_starts.begin(), m_starts.end(), offset,
                               [](std::size_t at, const auto &start) { return at < start.first; });
        return after == m_starts.begin() ? m_starts.front().second : std::prev(after)->second;
    }

private:
    std::string m_text;
    std::vector<std::pair<std::size_t, int>> m_starts;
};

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

// A SOK file, an XSB collection, or a level or solution file of either, read line by line. Boards
// and moves sections are blocks of like lines; what stands between two blocks (the gap) is only
// understood when the next block starts: its last line may be that block's title, its other
// lines are notes of the block before, and its ";" comments may name the board above or below.
// Which of the two a file's ";" names belong to is decided once the whole file is read.
class CollectionParser
{
public:
    explicit CollectionParser(const std::vector<TextLine> &lines)
        : m_lines(lines)
    {}

    Collection read();

private:
    enum class Block { None, Board, Moves };

    struct GapLine
    {
        std::size_t index;
        LineKind kind;
        bool inCommentBlock = false;
    };

    // What a gap says about the block after it.
    struct GapReading
    {
        std::string title;
        std::string nameBefore; // the ";" name that stands above a board
    };

    void onBlank(std::size_t index);
    void onComment();
    void onXsbComment(std::size_t index);
    void onBoardRow(std::size_t index, bool holdsWall);
    void onMovesLine(std::size_t index);
    void onText(std::size_t index, bool inCommentBlock);

    void startBlock(Block kind, std::size_t index);
    void endBlock();
    GapReading settleGap(Block next);
    std::string titleLine(std::size_t at) const;
    std::string readXsbNames(Block next);
    void applyNote(std::string_view text);
    std::string xsbName(std::size_t begin, std::size_t end) const;
    void readBoard(Puzzle &puzzle);
    void readMoves(MovesSection &section);
    RleResult expandWithin(std::string text, bool holdsCounts);
    void finish();

    std::string_view textAt(std::size_t index) const { return m_lines[index].text; }
    Puzzle &lastPuzzle() { return m_collection.puzzles.back(); }
    void addPuzzle(std::string nameBefore);

    const std::vector<TextLine> &m_lines;
    Collection m_collection;
    std::string m_fileGame;
    std::size_t m_expandedSoFar = 0;

    // The block being read: lines [m_blockStart, m_blockEnd).
    Block m_block = Block::None;
    std::size_t m_blockStart = 0;
    std::size_t m_blockEnd = 0;

    // The lines since the last block, and what that block was.
    std::vector<GapLine> m_gap;
    Block m_previous = Block::None;

    // ";" names, by puzzle, and the evidence for the side they stand on: a name right against
    // one board and parted from the other by a blank line is strong; a name before the first
    // board or after the last, parted from it by a blank line, is weak; a name against both
    // boards, or against neither between two, tells nothing.
    std::vector<std::string> m_nameBefore;
    std::vector<std::string> m_nameAfter;
    int m_strongBefore = 0;
    int m_strongAfter = 0;
    int m_weakBefore = 0;
    int m_weakAfter = 0;
    std::string m_headerName; // the ";" lines above the first board

    // Boards without the spaces that trail their rows, by puzzle, for a collection file; empty
    // when no row has any.
    struct TrimmedBoard
    {
        std::string board;
        int width = 0;
    };
    std::vector<TrimmedBoard> m_trimmed;
};

Collection CollectionParser::read()
{
    LineClassifier classifier;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ClassifiedLine line = classifier.classify(m_lines[i].text);
        switch (line.kind) {
        case LineKind::Blank:
            onBlank(i);
            break;
        case LineKind::Comment:
            onComment();
            break;
        case LineKind::XsbComment:
            onXsbComment(i);
            break;
        case LineKind::BoardRow:
            onBoardRow(i, line.holdsWall);
            break;
        case LineKind::Moves:
            onMovesLine(i);
            break;
        case LineKind::Text:
            onText(i, line.inCommentBlock);
            break;
        }
    }
    endBlock();
    settleGap(Block::None);
    finish();
    return std::move(m_collection);
}

void CollectionParser::onBlank(std::size_t index)
{
    endBlock();
    m_gap.push_back({index, LineKind::Blank});
}

// Never shown and never a title: as if the line were not there, but it ends a block.
void CollectionParser::onComment()
{
    endBlock();
}

void CollectionParser::onXsbComment(std::size_t index)
{
    endBlock();
    m_gap.push_back({index, LineKind::XsbComment});
}

void CollectionParser::onText(std::size_t index, bool inCommentBlock)
{
    endBlock();
    m_gap.push_back({index, LineKind::Text, inCommentBlock});
}

void CollectionParser::onBoardRow(std::size_t index, bool holdsWall)
{
    if (m_block == Block::Board) {
        m_blockEnd = index + 1;
        return;
    }
    // A row without a wall cannot start a board: it is text.
    if (!holdsWall) {
        onText(index, false);
        return;
    }
    startBlock(Block::Board, index);
}

void CollectionParser::onMovesLine(std::size_t index)
{
    if (m_block == Block::Moves) {
        m_blockEnd = index + 1;
        return;
    }
    startBlock(Block::Moves, index);
}

void CollectionParser::addPuzzle(std::string nameBefore)
{
    m_collection.puzzles.emplace_back();
    m_nameBefore.push_back(std::move(nameBefore));
    m_nameAfter.emplace_back();
    m_trimmed.emplace_back();
}

void CollectionParser::startBlock(Block kind, std::size_t index)
{
    endBlock();
    GapReading gap = settleGap(kind);
    if (kind == Block::Board) {
        addPuzzle(std::move(gap.nameBefore));
        lastPuzzle().title = std::move(gap.title);
    } else {
        // Moves before any board belong to a puzzle without a board.
        if (m_collection.puzzles.empty())
            addPuzzle({});
        lastPuzzle().sections.emplace_back().title = std::move(gap.title);
    }
    m_block = kind;
    m_blockStart = index;
    m_blockEnd = index + 1;
}

void CollectionParser::endBlock()
{
    if (m_block == Block::Board)
        readBoard(lastPuzzle());
    else if (m_block == Block::Moves)
        readMoves(lastPuzzle().sections.back());
    if (m_block != Block::None)
        m_previous = m_block;
    m_block = Block::None;
}

// The title line of SOK files: the last line before a block, when a blank line precedes it or it
// is the only line since the last block. ";" comments count as lines here: a line right under a
// ";" name is a note of it ("; 17 Parallel World", then the authors' credit). A key is a title
// only as "Title:" or "ID:"; a header of pairs names the file, not a board.
std::string CollectionParser::titleLine(std::size_t at) const
{
    const GapLine &line = m_gap[at];
    if (line.kind != LineKind::Text || line.inCommentBlock)
        return {};
    const bool onlyLine
        = std::all_of(m_gap.begin(), m_gap.begin() + static_cast<std::ptrdiff_t>(at),
                      [](const GapLine &g) { return g.kind == LineKind::Blank; });
    const bool afterBlank
        = at == 0 ? m_previous == Block::None : m_gap[at - 1].kind == LineKind::Blank;
    if (!onlyLine && !afterBlank)
        return {};
    const std::string_view text = trimmed(textAt(line.index));
    if (const auto property = propertyOf(text)) {
        // "Title: small2" right under a board is that board's note, even with nothing after it
        // before the next board.
        if (property->key == "title" && m_previous == Block::Board && at == 0)
            return {};
        return property->key == "title" || property->key == "id" ? property->value : "";
    }
    if (!headerProperties(text).empty())
        return {};
    return std::string(text);
}

CollectionParser::GapReading CollectionParser::settleGap(Block next)
{
    GapReading reading;
    std::size_t titleAt = none;
    for (std::size_t k = m_gap.size(); k-- > 0;) {
        if (m_gap[k].kind != LineKind::Blank) {
            titleAt = k;
            break;
        }
    }
    if (next != Block::None && titleAt != none)
        reading.title = titleLine(titleAt);
    if (reading.title.empty())
        titleAt = none;
    for (std::size_t k = 0; k < m_gap.size(); ++k) {
        if (k != titleAt && m_gap[k].kind == LineKind::Text && !m_gap[k].inCommentBlock)
            applyNote(textAt(m_gap[k].index));
    }
    reading.nameBefore = readXsbNames(next);
    m_gap.clear();
    return reading;
}

// The ";" lines that follow the board above with nothing but blank lines between name it, and
// the last ";" lines before the board below name that one: often the same lines, whose side the
// blank lines tell. Returns the name for the board below.
std::string CollectionParser::readXsbNames(Block next)
{
    std::size_t afterBegin = none;
    std::size_t afterEnd = none;
    if (m_previous == Block::Board) {
        std::size_t k = 0;
        while (k < m_gap.size() && m_gap[k].kind == LineKind::Blank)
            ++k;
        if (k < m_gap.size() && m_gap[k].kind == LineKind::XsbComment) {
            afterBegin = k;
            for (afterEnd = k;
                 afterEnd < m_gap.size() && m_gap[afterEnd].kind == LineKind::XsbComment;)
                ++afterEnd;
        }
    }
    std::size_t beforeBegin = none;
    std::size_t beforeEnd = none;
    if (next == Block::Board) {
        for (std::size_t k = m_gap.size(); k-- > 0;) {
            if (m_gap[k].kind == LineKind::XsbComment) {
                beforeEnd = k + 1;
                break;
            }
        }
        if (beforeEnd != none) {
            beforeBegin = beforeEnd - 1;
            while (beforeBegin > 0 && m_gap[beforeBegin - 1].kind == LineKind::XsbComment)
                --beforeBegin;
        }
    }

    const bool againstAbove = afterBegin == 0;
    const bool againstBelow
        = beforeEnd != none
          && std::none_of(m_gap.begin() + static_cast<std::ptrdiff_t>(beforeEnd), m_gap.end(),
                          [](const GapLine &g) { return g.kind == LineKind::Blank; });
    if (afterBegin != none && afterBegin == beforeBegin) {
        m_strongAfter += againstAbove && !againstBelow ? 1 : 0;
        m_strongBefore += againstBelow && !againstAbove ? 1 : 0;
    } else {
        if (afterBegin != none)
            ++(againstAbove ? m_strongAfter : m_weakAfter);
        if (beforeBegin != none)
            ++(againstBelow ? m_strongBefore : m_weakBefore);
    }

    if (afterBegin != none)
        m_nameAfter.back() = xsbName(afterBegin, afterEnd);
    if (beforeBegin == none)
        return {};
    std::string name = xsbName(beforeBegin, beforeEnd);
    if (m_previous == Block::None)
        m_headerName = name;
    return name;
}

// Notes of the block before the gap: of the file before any block, of the puzzle after a board;
// the notes of a moves section name nothing.
void CollectionParser::applyNote(std::string_view text)
{
    std::vector<Property> properties;
    if (auto property = propertyOf(text))
        properties.push_back(std::move(*property));
    else
        properties = headerProperties(text);
    for (Property &property : properties) {
        if (m_previous == Block::None) {
            if (property.key == "game")
                m_fileGame = std::move(property.value);
            else if ((property.key == "collection" || property.key == "title")
                     && m_collection.title.empty())
                m_collection.title = std::move(property.value);
        } else if (m_previous == Block::Board) {
            if (property.key == "game")
                lastPuzzle().game = std::move(property.value);
            else if (property.key == "title" && lastPuzzle().title.empty())
                lastPuzzle().title = std::move(property.value);
        }
    }
}

// The name that lines of ";" comments give: a "title:" key, else the first line that is no key
// (the others are notes: "; Copyright: ...", ";optimal: 12"), else an "ID:" key.
std::string CollectionParser::xsbName(std::size_t begin, std::size_t end) const
{
    std::string plain;
    std::string id;
    for (std::size_t k = begin; k < end; ++k) {
        const std::string_view text = trimmed(textAt(m_gap[k].index).substr(1));
        if (const auto property = propertyOf(text)) {
            if (property->key == "title")
                return property->value;
            if (property->key == "id" && id.empty())
                id = property->value;
        } else if (plain.empty()) {
            plain = text;
        }
    }
    return plain.empty() ? id : plain;
}

// Expands a text within what is left of the file's allowance; a text without counts stands as
// it is, which spares a copy of letters that run to millions.
RleResult CollectionParser::expandWithin(std::string text, bool holdsCounts)
{
    RleResult expanded;
    if (holdsCounts) {
        expanded = expandRle(text);
    } else if (text.size() > maximumExpansion) {
        expanded.error
            = "an expansion longer than " + std::to_string(maximumExpansion) + " characters";
        expanded.errorAt = maximumExpansion;
    } else {
        expanded.text = std::move(text);
    }
    if (expanded.isExpanded() && expanded.text.size() > maximumFileExpansion - m_expandedSoFar) {
        expanded.text.clear();
        expanded.error = "the file's counts expand to more than "
                         + std::to_string(maximumFileExpansion) + " characters";
        expanded.errorAt = 0;
        m_expandedSoFar = maximumFileExpansion;
    }
    m_expandedSoFar += expanded.text.size();
    return expanded;
}

// The board's rows as XSB text. Rows end at "|" and at line ends, but a line that ends inside a
// count or a group goes on at the start of the next: tools wrap run-length rows at a fixed width.
// A piece with a broken count is kept as written, so that the analysis shows its symbol errors,
// and the first such piece is the puzzle's problem.
void CollectionParser::readBoard(Puzzle &puzzle)
{
    std::vector<std::string> rows;
    JoinedText piece;
    for (std::size_t i = m_blockStart; i < m_blockEnd;) {
        piece = {};
        int depth = 0;
        bool counts = false;
        std::size_t next = i;
        do {
            const std::string_view text = textAt(next);
            piece.append(text, m_lines[next].number);
            unsigned seen = 0;
            for (char c : text)
                seen |= characterMarks[static_cast<unsigned char>(c)];
            if ((seen & countMark) != 0) {
                counts = true;
                for (char c : text)
                    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            }
            ++next;
        } while (next < m_blockEnd && counts && (depth > 0 || isDigit(piece.text().back())));

        RleResult expanded = expandWithin(std::move(piece.text()), counts);
        if (!expanded.isExpanded()) {
            if (puzzle.problem.empty())
                puzzle.problem = atLine(piece.lineAt(expanded.errorAt), expanded.error);
            for (std::size_t k = i; k < next; ++k)
                rows.emplace_back(textAt(k));
        } else {
            const std::string &text = expanded.text;
            // A "|" at the end of a line and the line end are one row end.
            const std::size_t end = text.ends_with('|') ? text.size() - 1 : text.size();
            for (std::size_t start = 0;;) {
                const std::size_t bar = std::min(text.find('|', start), end);
                rows.push_back(text.substr(start, bar - start));
                if (bar == end)
                    break;
                start = bar + 1;
            }
        }
        i = next;
    }

    puzzle.line = m_lines[m_blockStart].number;
    puzzle.rows = static_cast<int>(rows.size());
    std::vector<std::size_t> kept(rows.size());
    bool trails = false;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string &row = rows[r];
        // A count before a character of several bytes repeats its first byte only.
        if (std::any_of(row.begin(), row.end(), [](char c) { return (c & 0x80) != 0; }))
            row = validUtf8(row);
        kept[r] = row.find_last_not_of(' ') + 1;
        trails = trails || kept[r] != row.size();
        for (char &c : row)
            c = canonicalSymbol(c);
        if (r != 0)
            puzzle.board += "\r\n";
        puzzle.board += row;
        puzzle.width = std::max(puzzle.width, static_cast<int>(characters(row)));
    }
    if (!trails)
        return;
    TrimmedBoard &trimmedBoard = m_trimmed.back();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r != 0)
            trimmedBoard.board += "\r\n";
        const std::string_view row = std::string_view(rows[r]).substr(0, kept[r]);
        trimmedBoard.board += row;
        trimmedBoard.width = std::max(trimmedBoard.width, static_cast<int>(characters(row)));
    }
}

// The lines of a moves section are one text: tools wrap them at a fixed width, whatever the
// counts, so a count at the end of a line repeats the letter at the start of the next.
void CollectionParser::readMoves(MovesSection &section)
{
    section.line = m_lines[m_blockStart].number;
    std::size_t written = 0;
    for (std::size_t i = m_blockStart; i < m_blockEnd; ++i)
        written += textAt(i).size();
    JoinedText letters;
    letters.text().reserve(written);
    // One pass over letters that run to millions: a letter costs a look into the table, and a
    // run of them is copied at once.
    unsigned seen = 0;
    for (std::size_t i = m_blockStart; i < m_blockEnd; ++i) {
        letters.startLine(m_lines[i].number);
        const std::string_view text = textAt(i);
        std::size_t runStart = 0;
        for (std::size_t k = 0; k < text.size(); ++k) {
            const unsigned mark = characterMarks[static_cast<unsigned char>(text[k])];
            if (mark == 0)
                continue;
            seen |= mark;
            if (mark == spaceMark) {
                letters.text().append(text, runStart, k - runStart);
                runStart = k + 1;
            }
        }
        letters.text().append(text, runStart, text.size() - runStart);
    }
    const bool reverseMode = (seen & reverseMark) != 0;
    const bool severalSokobans = (seen & severalSokobansMark) != 0;
    const bool counts = (seen & countMark) != 0;
    if (reverseMode) {
        section.kind = MovesKind::Reverse;
        section.problem = atLine(section.line, "a reverse-mode game");
        return;
    }
    if (severalSokobans) {
        section.kind = MovesKind::MultiPusher;
        section.problem = atLine(section.line, "a game with several sokobans");
        return;
    }
    RleResult expanded = expandWithin(std::move(letters.text()), counts);
    if (!expanded.isExpanded()) {
        section.kind = MovesKind::Unreadable;
        section.problem = atLine(letters.lineAt(expanded.errorAt), expanded.error);
        return;
    }
    section.moves = std::move(expanded.text);
}

void CollectionParser::finish()
{
    // The side with the stronger evidence names the boards; with none either way, after, the
    // commonest layout of XSB collections.
    const bool namesAfter = m_strongAfter != m_strongBefore ? m_strongAfter > m_strongBefore
                            : m_weakAfter != m_weakBefore   ? m_weakAfter > m_weakBefore
                                                            : true;
    if (namesAfter && m_collection.title.empty())
        m_collection.title = m_headerName;
    m_collection.kind = kindOf(m_collection);
    const bool isCollection = m_collection.kind == FileKind::Collection;
    for (std::size_t p = 0; p < m_collection.puzzles.size(); ++p) {
        Puzzle &puzzle = m_collection.puzzles[p];
        if (puzzle.title.empty())
            puzzle.title = namesAfter ? m_nameAfter[p] : m_nameBefore[p];
        if (puzzle.game.empty())
            puzzle.game = m_fileGame;
        if (!puzzle.hasBoard() && m_collection.puzzles.size() > 1)
            puzzle.problem = atLine(puzzle.sections.front().line, "moves before any board");
        // Spaces after a row of a collection's board are how the file was laid out, not floor;
        // a level file's board stays as it would be pasted.
        if (isCollection && !m_trimmed[p].board.empty()) {
            puzzle.board = std::move(m_trimmed[p].board);
            puzzle.width = m_trimmed[p].width;
        }
    }
}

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

Collection plainSolution(std::string_view letters)
{
    Collection collection;
    collection.kind = FileKind::Solution;
    MovesSection section;
    section.line = 1;
    section.moves = letters;
    collection.puzzles.emplace_back().sections.push_back(std::move(section));
    return collection;
}

} // namespace

bool Puzzle::isSokoban() const
{
    return game.empty() || lowerAscii(trimmed(game)) == "sokoban";
}

Collection readCollection(std::string_view bytes)
{
    // Solver output runs to millions of letters: a plain line of them is taken as it stands,
    // without going through lines, counts and titles, which would find the same.
    if (const std::string_view letters = plainLetters(bytes); !letters.empty())
        return plainSolution(letters);
    // A program or a picture holds, by chance, lines that read as board rows and moves.
    if (isBinary(bytes))
        return {};
    std::string decoded;
    const std::vector<TextLine> lines = textLines(bytes, decoded);
    return CollectionParser(lines).read();
}
