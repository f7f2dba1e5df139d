#include "bench/bench_input.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int side = benchLevelSide;

struct Square
{
    int row = 0;
    int col = 0;
};

struct Direction
{
    char move; // the letter of a move; its upper case is the letter of a push
    int dRow;
    int dCol;
};

// Indices into the table below; opposite directions differ in the lowest bit.
constexpr int up = 0;
constexpr int down = 1;
constexpr int left = 2;
constexpr int right = 3;
constexpr std::array<Direction, 4> directions{
    {{'u', -1, 0}, {'d', 1, 0}, {'l', 0, -1}, {'r', 0, 1}}};

int opposite(int direction)
{
    return direction ^ 1;
}

// One box per lane, all starting in the same column. Every lane's box but the last starts on its
// goal and comes back to it after each shuttle; the last lane's goal lies further right than any
// shuttle takes its box, so only the final pushes can solve the level.
constexpr std::array<int, 9> laneRows{5, 10, 15, 20, 25, 30, 35, 40, 45};
constexpr int homeCol = 8;
constexpr int lastGoalCol = 44;
constexpr int longestShuttle = 20;
static_assert(homeCol + longestShuttle + 1 < lastGoalCol);

// The sokoban's start and its end beside the last goal lie on squares of the same colour of a
// chessboard, as a solution of even length needs.
constexpr Square sokobanStart{24, 30};
static_assert((sokobanStart.row + sokobanStart.col + laneRows.back() + lastGoalCol - 1
               + benchSolutionLength)
                  % 2
              == 0);

// The room while the solution is written: each step is checked as the replay would check it,
// so the generator cannot emit a letter that fails.
class Room
{
public:
    Room()
    {
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c)
                m_wall[at(r, c)] = r == 0 || c == 0 || r == side - 1 || c == side - 1;
        }
        for (std::size_t lane = 0; lane < laneRows.size(); ++lane) {
            const int row = laneRows[lane];
            m_box[at(row, homeCol)] = true;
            m_goal[at(row, lane + 1 < laneRows.size() ? homeCol : lastGoalCol)] = true;
        }
    }

    std::string xsb() const
    {
        std::string text;
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c)
                text += symbol(r, c);
            text += '\n';
        }
        return text;
    }

    const std::string &letters() const { return m_letters; }

    void step(int direction)
    {
        const Direction &d = directions[static_cast<std::size_t>(direction)];
        const Square next{m_sokoban.row + d.dRow, m_sokoban.col + d.dCol};
        if (m_wall[at(next)])
            throw std::logic_error("bench input walks into a wall");
        char letter = d.move;
        if (m_box[at(next)]) {
            const Square behind{next.row + d.dRow, next.col + d.dCol};
            if (m_wall[at(behind)] || m_box[at(behind)])
                throw std::logic_error("bench input pushes a blocked box");
            m_box[at(next)] = false;
            m_box[at(behind)] = true;
            letter = static_cast<char>(letter - 'a' + 'A');
        }
        m_letters += letter;
        m_sokoban = next;
    }

    void push(int direction, int times)
    {
        for (int i = 0; i < times; ++i)
            step(direction);
    }

    void walkTo(Square target)
    {
        for (int direction : walk(target))
            step(direction);
    }

    // Pushes a lane's box right and back home, walking round it in between.
    void shuttle(std::size_t lane, int distance)
    {
        const int row = laneRows[lane];
        walkTo({row, homeCol - 1});
        push(right, distance);
        walkTo({row, homeCol + distance + 1});
        push(left, distance);
    }

    // The letters that the finale adds from here.
    std::size_t finaleLength() const
    {
        return walk(finaleStart()).size() + static_cast<std::size_t>(lastGoalCol - homeCol);
    }

    // Pushes the last lane's box onto its goal; its last push solves the level.
    void finale()
    {
        walkTo(finaleStart());
        push(right, lastGoalCol - homeCol);
    }

    // Spends an even number of letters on the spot, stepping aside and back.
    void pace(std::size_t letters)
    {
        int aside = up;
        while (isBlocked(m_sokoban, aside))
            ++aside;
        for (std::size_t i = 0; i < letters / 2; ++i) {
            step(aside);
            step(opposite(aside));
        }
    }

private:
    static std::size_t at(int row, int col) { return static_cast<std::size_t>(row * side + col); }
    static std::size_t at(Square square) { return at(square.row, square.col); }
    static Square finaleStart() { return {laneRows.back(), homeCol - 1}; }

    char symbol(int row, int col) const
    {
        const std::size_t i = at(row, col);
        if (m_wall[i])
            return '#';
        const bool isSokoban = row == m_sokoban.row && col == m_sokoban.col;
        if (m_box[i])
            return m_goal[i] ? '*' : '$';
        if (isSokoban)
            return m_goal[i] ? '+' : '@';
        return m_goal[i] ? '.' : ' ';
    }

    bool isBlocked(Square from, int direction) const
    {
        const Direction &d = directions[static_cast<std::size_t>(direction)];
        const std::size_t i = at(from.row + d.dRow, from.col + d.dCol);
        return m_wall[i] || m_box[i];
    }

    // A shortest walk round walls and boxes, searched breadth first from the target so that each
    // square knows its first step towards it.
    std::vector<int> walk(Square target) const
    {
        constexpr int unseen = -1;
        std::array<int, side * side> stepTowards;
        stepTowards.fill(unseen);
        std::array<Square, side * side> frontier;
        std::size_t head = 0;
        std::size_t tail = 0;
        stepTowards[at(target)] = up; // any value: the walk stops here
        frontier[tail++] = target;
        while (head < tail) {
            const Square square = frontier[head++];
            for (int direction = up; direction <= right; ++direction) {
                if (isBlocked(square, direction))
                    continue;
                const Direction &d = directions[static_cast<std::size_t>(direction)];
                const Square from{square.row + d.dRow, square.col + d.dCol};
                if (stepTowards[at(from)] != unseen)
                    continue;
                stepTowards[at(from)] = opposite(direction);
                frontier[tail++] = from;
            }
        }
        if (stepTowards[at(m_sokoban)] == unseen)
            throw std::logic_error("bench input walks to a square it cannot reach");

        std::vector<int> path;
        for (Square square = m_sokoban; square.row != target.row || square.col != target.col;) {
            const int direction = stepTowards[at(square)];
            const Direction &d = directions[static_cast<std::size_t>(direction)];
            path.push_back(direction);
            square = {square.row + d.dRow, square.col + d.dCol};
        }
        return path;
    }

    std::array<bool, side * side> m_wall{};
    std::array<bool, side * side> m_goal{};
    std::array<bool, side * side> m_box{};
    Square m_sokoban = sokobanStart;
    std::string m_letters;
};

} // namespace

// Rounds of shuttles visit the lanes in a changing order over varying distances, so walks of all
// lengths lie between runs of pushes of different boxes. The rounds stop when one more shuttle
// would leave no room for the finale; the few letters left over are paced on the spot.
BenchInput longBenchInput()
{
    constexpr auto length = static_cast<std::size_t>(benchSolutionLength);
    constexpr int lanes = static_cast<int>(laneRows.size());
    Room room;
    BenchInput input{room.xsb(), {}};

    bool roomLeft = true;
    for (int round = 0; roomLeft; ++round) {
        for (int i = 0; i < lanes && roomLeft; ++i) {
            const auto lane = static_cast<std::size_t>((4 * i + round) % lanes);
            const int distance = 4 + (3 * i + 5 * round) % (longestShuttle - 3);
            Room next = room;
            next.shuttle(lane, distance);
            roomLeft = next.letters().size() + next.finaleLength() <= length;
            if (roomLeft)
                room = std::move(next);
        }
    }
    room.pace(length - room.letters().size() - room.finaleLength());
    room.finale();
    if (room.letters().size() != length)
        throw std::logic_error("bench input solution has the wrong length");
    input.solution = room.letters();
    return input;
}

namespace {

struct IndexedPair
{
    std::string name;
    long letters = 0;
};

// The index names each pair in its first column and counts its letters in its fifth.
std::vector<IndexedPair> indexedPairs(const std::filesystem::path &sharedData)
{
    std::ifstream index(sharedData / "index.tsv");
    std::string row;
    std::getline(index, row); // the column names
    std::vector<IndexedPair> pairs;
    while (std::getline(index, row)) {
        std::istringstream columns(row);
        std::string column[5];
        for (std::string &value : column)
            std::getline(columns, value, '\t');
        pairs.push_back({column[0], std::strtol(column[4].c_str(), nullptr, 10)});
    }
    return pairs;
}

SharedPairFiles pairFiles(const std::filesystem::path &sharedData, const std::string &name)
{
    const std::filesystem::path stem = sharedData / "pairs" / name;
    return SharedPairFiles{name, stem.string() + ".xsb", stem.string() + ".lurd"};
}

} // namespace

std::optional<SharedPairFiles> longestSharedPair(const std::filesystem::path &sharedData)
{
    std::string best;
    long bestLetters = -1;
    for (const IndexedPair &pair : indexedPairs(sharedData)) {
        if (pair.letters <= benchSolutionLength && pair.letters > bestLetters) {
            best = pair.name;
            bestLetters = pair.letters;
        }
    }
    if (best.empty())
        return std::nullopt;
    return pairFiles(sharedData, best);
}

std::vector<SharedPairFiles> longestSharedPairs(const std::filesystem::path &sharedData,
                                                std::size_t count)
{
    std::vector<IndexedPair> pairs = indexedPairs(sharedData);
    std::stable_sort(pairs.begin(), pairs.end(), [](const IndexedPair &a, const IndexedPair &b) {
        return a.letters > b.letters;
    });
    pairs.resize(std::min(count, pairs.size()));
    std::vector<SharedPairFiles> files;
    for (const IndexedPair &pair : pairs)
        files.push_back(pairFiles(sharedData, pair.name));
    return files;
}

std::string readWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tenMillionLetters(const std::string &solution)
{
    constexpr std::size_t letters = 10'000'000;
    std::string text;
    text.reserve(letters);
    while (text.size() < letters)
        text.append(solution, 0, std::min(solution.size(), letters - text.size()));
    return text;
}

std::string repeatedTo(const std::string &unit, std::size_t size)
{
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}
