#include "core/unicode_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// What a browser's decoder makes of the bytes, in its units.
std::u16string utf16(std::string_view bytes)
{
    std::u16string units;
    for (const char32_t c : toUtf32(bytes)) {
        if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

// The old text as the toolkit holds it, with the change put in.
std::u16string changed(std::string_view before, const TextChange &change)
{
    const std::u16string old = utf16(before);
    return old.substr(0, change.sharedStartUnits) + utf16(change.replacement)
           + old.substr(old.size() - change.sharedEndUnits);
}

} // namespace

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

TEST(TextChange, SendsOnlyWhatChangedAndCutsBetweenCharacters)
{
    struct Case
    {
        const char *name;
        std::string before;
        std::string after;
        std::size_t sharedStartUnits;
        std::size_t sharedEndUnits;
        std::string replacement;
    };
    const std::vector<Case> cases = {
        {"a line break put in", "lurdLURD", "lurd\r\nLURD", 4, 4, "\r\n"},
        {"the same text", "lurd", "lurd", 4, 0, ""},
        {"from nothing", "", "lurd", 0, 0, "lurd"},
        {"to nothing", "lurd", "", 0, 0, ""},
        {"units, not bytes", "\xF0\x9F\x98\x80\xC3\xA9x\xC3\xA9",
         "\xF0\x9F\x98\x80\xC3\xA9y\xC3\xA9", 3, 1, "y"},
        // The two versions part inside a character: the cut goes back to its start.
        {"a character's last byte changed", "a\xC3\xA9", "a\xC3\xA8", 1, 0, "\xC3\xA8"},
        {"a character's first byte changed",
         "\xC3\xA9"
         "b",
         "\xC4\xA9"
         "b",
         0, 1, "\xC4\xA9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto change = textChange(c.before, c.after);
        ASSERT_TRUE(change.has_value());
        EXPECT_EQ(change->sharedStartUnits, c.sharedStartUnits);
        EXPECT_EQ(change->sharedEndUnits, c.sharedEndUnits);
        EXPECT_EQ(change->replacement, c.replacement);
    }
    EXPECT_FALSE(textChange("\xE2\x82x", "\xE2\x82y").has_value());
}

// On random texts of every kind of character and of bytes that are no UTF-8, the change put into
// the old text as a decoder reads it gives the new one as the decoder reads it.
TEST(TextChange, PutIntoTheOldTextGivesTheNewOne)
{
    const std::vector<std::string> pieces
        = {"l",        "R",    "\r",  "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
           "\xE2\x82", "\x80", "\xFF"};
    std::mt19937 random(20261214);
    const auto text = [&](std::size_t pieceCount) {
        std::string out;
        for (std::size_t i = 0; i < pieceCount; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    int changes = 0;
    for (int round = 0; round < 20000; ++round) {
        const std::string before = text(random() % 12);
        // An edit of a part of it, or another text.
        std::string after = before;
        if (round % 4 == 0) {
            after = text(random() % 12);
        } else {
            const std::size_t from = random() % (before.size() + 1);
            const std::size_t count = random() % (before.size() - from + 1);
            after.replace(from, count, text(random() % 3));
        }
        SCOPED_TRACE(testing::PrintToString(before) + " to " + testing::PrintToString(after));
        const auto change = textChange(before, after);
        if (!change)
            continue;
        ++changes;
        ASSERT_EQ(changed(before, *change), utf16(after));
        ASSERT_LE(change->replacement.size(), after.size());
    }
    // Most texts here hold a byte that is no UTF-8 somewhere, but not in every shared part.
    EXPECT_GT(changes, 5000);
}
