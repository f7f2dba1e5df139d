/*
 * Checks that textLines splits bytes into lines numbered from 1. CR, LF and CR LF each end one
 * line, a break at the end adds no empty line, a UTF-8 byte order mark is dropped only at the very
 * start, and invalid bytes become U+FFFD.
 */
#include "files/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> textsOf(std::string_view bytes)
{
    std::vector<std::string> texts;
    int number = 0;
    std::string decoded;
    // Each text is copied while decoded, the buffer handed to textLines, is still in scope.
    for (const TextLine &line : textLines(bytes, decoded)) {
        EXPECT_EQ(line.number, ++number);
        texts.emplace_back(line.text);
    }
    return texts;
}

} // namespace

TEST(TextLines, LineBreaksByteOrderMarkAndInvalidBytes)
{
    using Texts = std::vector<std::string>;
    // Only CR followed by LF forms one break, so LF CR and CR CR LF each leave an empty line
    // between.
    const struct
    {
        const char *name;
        std::string bytes;
        Texts lines;
    } cases[] = {
        {"empty", "", {}},
        {"no final break", "a\nb", {"a", "b"}},
        {"final break ends the last line", "a\n", {"a"}},
        {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two breaks", "a\r\r\nb", {"a", "", "b"}},
        {"blank lines kept", "\n\na", {"", "", "a"}},
        {"byte order mark dropped", "\xEF\xBB\xBF#@", {"#@"}},
        {"byte order mark only at the start", "a\n\xEF\xBB\xBF", {"a", "\xEF\xBB\xBF"}},
        {"invalid UTF-8 replaced", "a\xFF\nb", {"a\xEF\xBF\xBD", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textsOf(c.bytes), c.lines);
    }
}
