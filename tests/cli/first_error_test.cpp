// Where a level's first wrong character is, as both reports give it: the JSON report's
// level.first_error and the text report's "First error:" line under the level's error count.

#include "cli/level_check.h"
#include "tests/support/levels.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

// One check of a level, written once as parsed JSON and once as the text report.
struct Reports
{
    nlohmann::json json;
    std::string text;
};

// Both runs share one options value, so the text run must come first: options.json is set only
// before the second call. Both use the fixed solution "RRdlldRR".
Reports reports(const std::string &level)
{
    CheckOptions options;
    std::ostringstream text;
    checkLevelAndSolution(level, "RRdlldRR", options, text);
    options.json = true;
    std::ostringstream json;
    checkLevelAndSolution(level, "RRdlldRR", options, json);
    return {nlohmann::json::parse(json.str()), text.str()};
}

// The text report's line that follows the level's error count, or "" when there is none.
std::string lineAfterErrors(const std::string &text)
{
    // The result starts just past the newline that ends the "  Errors:" line and stops before the
    // next newline.
    const std::string errorsLine = "  Errors:";
    const std::size_t errors = text.find(errorsLine);
    const std::size_t next = text.find('\n', errors) + 1;
    return text.substr(next, text.find('\n', next) - next);
}

} // namespace

TEST(FirstError, BothReportsPlaceAndNameIt)
{
    const std::string level = crlfLines(levelE);
    // Fifty-one walls: '#' is a symbol, so only the column, one past the 50-column limit, makes it
    // an error.
    const std::string wideWall(51, '#');
    const struct
    {
        const char *name;
        std::string level;
        const char *json; // level.first_error
        const char *line; // the text report's line after "Errors:"
    } cases[] = {
        {"a byte order mark first", "\xEF\xBB\xBF" + level,
         R"({"line":1,"column":1,"code_point":65279,"name":"byte order mark",)"
         R"("reason":"not a symbol"})",
         "  First error:      line 1, column 1, U+FEFF byte order mark"},
        {"a tab on a later line, after an empty one",
         "#######\r\n\r\n#@$ . #\r\n#  \t  #\r\n# $ . #\r\n#######",
         R"({"line":3,"column":4,"code_point":9,"name":"tab","reason":"not a symbol"})",
         "  First error:      line 3, column 4, U+0009 tab"},
        {"a no-break space", "#######\r\n#@$ .\xC2\xA0#",
         R"({"line":2,"column":6,"code_point":160,"name":"no-break space",)"
         R"("reason":"not a symbol"})",
         "  First error:      line 2, column 6, U+00A0 no-break space"},
        {"a byte that is not UTF-8", "#\xE2\x82#",
         R"({"line":1,"column":2,"code_point":65533,"name":"replacement character",)"
         R"("reason":"not a symbol"})",
         "  First error:      line 1, column 2, U+FFFD replacement character"},
        {"a character beyond the 16-bit codes, then a letter", "#\xF0\x9F\xA7\xB1x#",
         R"({"line":1,"column":2,"code_point":129521,"name":null,"reason":"not a symbol"})",
         "  First error:      line 1, column 2, U+1F9F1 \"\xF0\x9F\xA7\xB1\""},
        {"a wall in column 51", wideWall,
         R"({"line":1,"column":51,"code_point":35,"name":null,"reason":"beyond 50 columns"})",
         "  First error:      line 1, column 51, U+0023 \"#\", beyond 50 columns"},
        {"no error", level, "null", "  Valid:            YES"},
    };
    // Columns count characters, not bytes. The no-break space takes two bytes yet sits at column
    // 6, after "#@$ .". A cut-short sequence such as "\xE2\x82" is a single U+FFFD at column 2.
    // The JSON is compared as parsed trees, so the key order in the expected strings does not
    // matter.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Reports run = reports(c.level);
        EXPECT_EQ(run.json["level"]["first_error"], nlohmann::json::parse(c.json));
        EXPECT_EQ(lineAfterErrors(run.text), c.line);
    }
}
