#include "unicode_text.h"

#include <gtest/gtest.h>

#include <string>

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
        EXPECT_EQ(validUtf8(std::string(c.bytes)), c.expected);
    }
}
