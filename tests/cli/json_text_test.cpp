// The checker writes its JSON itself, for speed; every byte of it must be what the library's own
// dump writes, which the tools reading the reports were built against.

#include "cli/json_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string libraryDump(const ReportJson &json, int indent = -1)
{
    return json.dump(indent, ' ', false, ReportJson::error_handler_t::replace);
}

std::string ownString(std::string_view text)
{
    return dumpJson(ReportJson(std::string(text)));
}

// Every text made of `length` bytes from `alphabet`, in turn.
template<typename Visit>
void eachText(const std::vector<unsigned char> &alphabet, std::size_t length, Visit visit)
{
    std::vector<std::size_t> digits(length, 0);
    std::string text(length, '\0');
    while (true) {
        for (std::size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(alphabet[digits[i]]);
        visit(text);
        std::size_t i = 0;
        while (i < length && ++digits[i] == alphabet.size())
            digits[i++] = 0;
        if (i == length)
            return;
    }
}

} // namespace

TEST(JsonText, TrickyStringsAreEscapedAsTheLibraryEscapesThem)
{
    std::string everyAscii;
    for (int byte = 0; byte < 0x80; ++byte)
        everyAscii += static_cast<char>(byte);
    const std::string_view texts[] = {
        "",
        "RRdlldRR",
        "RR\r\n\r\nDlldRR",
        everyAscii,
        "\"quoted\" and back\\slashed\\",
        std::string_view("a\0b", 3),
        "\x7f",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE2\x80\xA8",
        "\xEF\xBF\xBD",
        "\xC0\x80",                 // overlong: two replacements
        "\xED\xA0\x80",             // a surrogate: three
        "\xE2\x82",                 // cut short at the end: one
        "\xE2\x82R",                // cut short before a letter: one, then the letter
        "\xE2\x82\xE2\x82\xAC",     // cut short before a whole character
        "\xF4\x90\x80\x80",         // above U+10FFFF
        "\xF0\x9F\x98",             // four bytes cut short at the end
        "\x80\xBF\xFE\xFF\xC1\xF5", // bytes that never start a character
        "R\xE2\x82\"\\\n",
    };
    for (const std::string_view text : texts) {
        SCOPED_TRACE(libraryDump(std::string(text)));
        EXPECT_EQ(ownString(text), libraryDump(std::string(text)));
    }
}

// A letter run is copied many bytes at a time; whatever stops the copy is found at every place
// within a run, and the letters after it are copied again.
TEST(JsonText, EscapesAreFoundAtEveryPlaceOfALongRun)
{
    const std::string_view specials[] = {
        std::string_view("\0", 1), "\x1f", " ", "\"", "\\", "\x7f", "\xC3\xA9", "\xE2\x82", "\xFF",
    };
    for (const std::string_view special : specials) {
        for (std::size_t place = 0; place <= 70; ++place) {
            std::string text(70, 'R');
            text.insert(place, special);
            SCOPED_TRACE(libraryDump(text));
            EXPECT_EQ(ownString(text), libraryDump(text));
        }
    }
}

// Every text of one and two bytes, and of three and four bytes made of the bytes at the edges of
// what UTF-8 and JSON tell apart.
TEST(JsonText, ShortByteSequencesAreEscapedAsTheLibraryEscapesThem)
{
    std::vector<unsigned char> everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.push_back(static_cast<unsigned char>(byte));
    const std::vector<unsigned char> edges
        = {0x00, 0x08, 0x1F, 0x20, 0x22, 0x52, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
           0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
    const struct
    {
        const std::vector<unsigned char> *alphabet;
        std::size_t length;
    } sets[] = {{&everyByte, 1}, {&everyByte, 2}, {&edges, 3}, {&edges, 4}};
    for (const auto &set : sets) {
        std::size_t differing = 0;
        std::string first;
        eachText(*set.alphabet, set.length, [&](const std::string &text) {
            const std::string expected = libraryDump(text);
            if (ownString(text) != expected && differing++ == 0)
                first = expected + " written " + ownString(text);
        });
        EXPECT_EQ(differing, 0u) << "texts of " << set.length << " bytes, first " << first;
    }
}

// A text written in the place of a value is written as the tree holding it would be.
TEST(JsonText, ATextInPlaceIsWrittenAsIfTheTreeHeldIt)
{
    const std::string text = "RR\r\n\r\n\"D\"lldRR";
    ReportJson held
        = ReportJson::parse(R"({"solution": {"moves": 2, "text": null}, "board": null})");
    ReportJson placed = held;
    held["solution"]["text"] = text;
    for (int indent : {-1, 2}) {
        std::ostringstream written;
        writeJson(written, placed, indent, {&placed["solution"]["text"], text});
        EXPECT_EQ(written.str(), libraryDump(held, indent));
    }
}

TEST(JsonText, ValuesAreLaidOutAsTheLibraryLaysThemOut)
{
    const ReportJson values = ReportJson::parse(R"({
        "count": 7, "negative": -32768, "yes": true, "no": false, "blank": null,
        "least": -9223372036854775808, "most": 18446744073709551615, "zero": 0, "half": 0.5,
        "text": "a\r\nb", "empty object": {}, "empty array": [],
        "nested": {"inner": {"deeper": [1, [2, []], {"k": "v"}, {}]}},
        "questions": [{"message": "Replace D by d?", "answer": "no"}, {"answer": "yes"}],
        "key \"quoted\"\n": "\u0001"
    })");
    for (const ReportJson &json : {values, ReportJson(nullptr), ReportJson::object(),
                                   ReportJson::array(), ReportJson("top")}) {
        for (int indent : {-1, 0, 2, 4}) {
            SCOPED_TRACE(libraryDump(json, indent));
            EXPECT_EQ(dumpJson(json, indent), libraryDump(json, indent));
            std::ostringstream written;
            writeJson(written, json, indent);
            EXPECT_EQ(written.str(), libraryDump(json, indent));
        }
    }
}
