#pragma once

#include <string>
#include <string_view>

// Run-length encoding as collections write boards and moves: a count before a character
// repeats it ("3#" is "###"), a count before a parenthesized group repeats the group
// ("2(3(#-)#)"), groups nest, and a group without a count stands once. Any other character
// stands for itself.
struct RleResult
{
    std::string text;
    std::string error;       // empty when the text could be expanded; then text is the expansion
    std::size_t errorAt = 0; // where in the text the fault starts: its count, '(' or ')'
    bool isExpanded() const { return error.empty(); }
};

// Expansions longer than this are refused: no real board or solution comes near it, and a
// short line of nested counts must not fill the memory.
inline constexpr std::size_t maximumExpansion = 1 << 24;
// Groups nest at most this deep: each level is a call, and the stack is not the text's to fill.
inline constexpr int maximumNesting = 100;

RleResult expandRle(std::string_view text);
