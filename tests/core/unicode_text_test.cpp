#include "core/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each maximal subpart of an ill-formed sequence becomes one U+FFFD, as Python's
// bytes.decode("utf-8", "replace") and most decoders count them.
TEST(ValidUtf8, ReplacesEachMaximalSubpart)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case
    {
        const char *name;
        std::string bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"valid text is kept", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"overlong two bytes", "\xC0\x80", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"overlong three bytes", "\xE0\x80\x80", fffd + fffd + fffd},
        {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"lone continuation bytes", "\x80\xBF", fffd + fffd},
        {"bytes that never lead", "\xC1\xF5\xFF", fffd + fffd + fffd},
        {"truncated at the end", "a\xE2\x82", "a" + fffd},
        {"truncated before ASCII",
         "\xF0\x9F\x98"
         "A",
         fffd + "A"},
        {"truncated before a lead byte", "\xE2\x82\xE2\x82\xAC", fffd + "\xE2\x82\xAC"},
        {"lead byte then a second lead", "\xC3\xC3\xA9", fffd + "\xC3\xA9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(validUtf8(c.bytes), c.expected);
        EXPECT_EQ(isValidUtf8(c.bytes), c.expected == c.bytes);
        // Counted while checked, a valid text has the characters that counting finds.
        if (c.expected == c.bytes) {
            EXPECT_EQ(validCharacterCount(c.bytes), std::size_t(characterCount(c.bytes)));
        }
        EXPECT_EQ(validUtf8(std::string(c.bytes)), c.expected);
    }
}

// Where each of the first characters starts, with and without a table: ASCII up to the limit
// needs none, whatever follows.
TEST(CharacterStarts, IndexTheFirstCharactersOnly)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::size_t limit;
        std::vector<std::size_t> starts;
    };
    const std::vector<Case> cases = {
        {"ASCII", "lurd", 10, {0, 1, 2, 3}},
        {"ASCII up to the limit", "lu\xC3\xA9", 2, {0, 1}},
        {"two-byte character", "l\xC3\xA9r", 10, {0, 1, 3}},
        {"four-byte character then ASCII", "\xF0\x9F\x98\x80rd", 2, {0, 4}},
        {"empty", "", 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CharacterStarts starts(c.text, c.limit);
        ASSERT_EQ(starts.size(), c.starts.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_EQ(starts[i], c.starts[i]);
    }
}
