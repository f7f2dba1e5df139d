/*
 * Checks expandRle: a count repeats the character or parenthesised group after it, nested groups
 * multiply out, and text without counts passes through unchanged. Broken input gives an error
 * message, the offset where the fault starts and empty text, never a partial expansion.
 */
#include "files/rle.h"

#include <gtest/gtest.h>

#include <string>

TEST(Rle, Expansions)
{
    // A count of zero drops what follows, a group without a count is kept once, and '|' is copied
    // like any other character.
    const struct
    {
        const char *text;
        std::string expanded;
    } cases[] = {
        {"", ""},
        {"#@$", "#@$"},
        {"3#", "###"},
        {"10-", std::string(10, '-')},
        {"0#@", "@"},
        {"2(3(#-)#)", "#-#-#-##-#-#-#"},
        {"3r4U", "rrrUUUU"},
        {"2(dr)L", "drdrL"},
        {"(ab)c", "abc"},
        {"#|2$|3(.)", "#|$$|..."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const RleResult result = expandRle(c.text);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.text, c.expanded);
    }
}

// The limits are 16,777,216 for one count and for a whole expansion, and 100 levels of groups. In
// the deep case offset 100 is the 101st '('. Offset 5 is the middle count, where 9999 copies of
// 9999 characters already pass the limit.
TEST(Rle, BrokenCountsAreErrorsNotGuesses)
{
    const struct
    {
        std::string text;
        std::string error;
        std::size_t at; // where the fault starts, for the reader to name its line
    } cases[] = {
        {"3", "a count with nothing to repeat", 0},
        {"#12", "a count with nothing to repeat", 1},
        {"2(#3)", "a count with nothing to repeat", 3},
        {"#2(#-", "a '(' without its ')'", 2},
        {"#-)", "a ')' without its '('", 2},
        {"#99999999999#", "a count larger than 16777216", 1},
        {"9999(9999(9999(#)))", "an expansion longer than 16777216 characters", 5},
        {std::string(101, '(') + "#" + std::string(101, ')'), "groups nested deeper than 100", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const RleResult result = expandRle(c.text);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.errorAt, c.at);
        EXPECT_EQ(result.text, "");
    }
}
