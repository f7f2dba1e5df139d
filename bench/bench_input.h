#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The longest input an analysis accepts, for benchmarks: a valid level of 50 lines of 50
// characters, closed by walls, with several boxes in one open room, and a solution of 32,766
// letters, the most the replay counts. Every letter replays without error under the strict rule
// (lower case moves, upper case pushes), boxes are pushed back and forth with walks between
// them, and the level becomes solved only at the last letter, so a replay goes the whole way.
struct BenchInput
{
    std::string level;    // XSB, every line ended by LF
    std::string solution; // LURD letters, no line break
};

inline constexpr int benchLevelSide = 50;
inline constexpr int benchSolutionLength = 32766;

// The same input on every call.
BenchInput longBenchInput();

// A solution repeated to 10,000,000 letters, cut at the last: the generated one replays to its
// 32,766th letter, and the rest is only read, counted and written back.
std::string tenMillionLetters(const std::string &solution);

// A pair of the shared data beside the project: its name (source folder / file stem) and files.
struct SharedPairFiles
{
    std::string name;
    std::filesystem::path level;
    std::filesystem::path solution;
};

// The shared pair with the longest solution that the replay goes through to its end, at most
// benchSolutionLength letters; nothing when the shared data is not there.
std::optional<SharedPairFiles> longestSharedPair(const std::filesystem::path &sharedData);

// The shared pairs with the most letters, most first, however far the replay gets through them:
// past 32,766 letters it stops at the position limit.
std::vector<SharedPairFiles> longestSharedPairs(const std::filesystem::path &sharedData,
                                                std::size_t count);

// A file's bytes as they are; empty when it cannot be read.
std::string readWholeFile(const std::filesystem::path &path);

// `unit` repeated until the text holds at least `size` bytes, as a long paste is made.
std::string repeatedTo(const std::string &unit, std::size_t size);
