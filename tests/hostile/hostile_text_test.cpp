// Characters that no level or solution should hold: control characters, texts of line breaks
// alone, and bytes that are not UTF-8. Each is counted as one character, the run ends normally,
// and every invariant of the analysis holds.
#include "core/unicode_text.h"
#include "fuzz/analysis_invariants.h"
#include "tests/support/analysis_fixture.h"

#include <gmock/gmock.h>

namespace {

// A replay that stops on an error splits the solution: the replayed part, these breaks, then the
// rest from the faulty character on.
const std::string breaks = "\r\n\r\n";

// The control characters of Unicode, C0 and C1 and DEL, as UTF-8.
std::vector<std::string> controlCharacters()
{
    std::vector<std::string> characters;
    // Keeps code points below 0x20 (CR and LF among them) and from 0x7F to 0x9F (DEL and C1), 65
    // in all; the C1 ones take two bytes in UTF-8.
    for (char32_t c = 0; c < 0xA0; ++c) {
        if (c < 0x20 || c >= 0x7F)
            characters.push_back(toUtf8(std::u32string(1, c)));
    }
    return characters;
}

// Only CR and LF are treated as breaks below; every other control character, tab included, is
// expected to count as one character.
bool isLineBreak(std::string_view c)
{
    return c == "\r" || c == "\n";
}

// Each byte is written as a decimal number and a space, so a trace shows control characters
// readably: "\r\n" gives "13 10 ".
std::string shown(std::string_view text)
{
    std::string hex;
    for (unsigned char byte : text)
        hex += std::to_string(byte) + " ";
    return hex;
}

// Runs the fuzz targets' invariant checks on one level and solution; an empty list of violations
// means all of them hold.
void expectInvariantsHold(const std::string &level, const std::string &solution)
{
    AnalysisCase run;
    run.level = level;
    run.solution = solution;
    EXPECT_THAT(analysisViolations(run), testing::IsEmpty());
}

} // namespace

TEST(ControlCharacters, InTheLevelEachIsOneSymbolError)
{
    using F = Field;
    for (const std::string &c : controlCharacters()) {
        SCOPED_TRACE("bytes " + shown(c));
        std::vector<std::string> lines = levelE;
        lines[2].replace(3, 1, c);
        const std::string level = crlfLines(lines);
        HeadlessAnalysis app;
        app.analyse(level, "RRdlldRR");
        // A break adds one line, so the height goes from 5 to 6. Any other character replaces one
        // symbol, so the width stays 7 and that symbol is the single error.
        if (isLineBreak(c)) {
            // A line break splits the middle line in two, which changes no symbol.
            expectFigures(app, {{F::lblHeight, "6"}, {F::lblErrors, "0"}, {F::lblValidMap, "YES"}});
        } else {
            expectFigures(app, {{F::lblHeight, "5"},
                                {F::lblWidth, "7"},
                                {F::lblErrors, "1"},
                                {F::lblValidMap, "NO"}});
        }
        // The given map keeps the control character byte for byte.
        EXPECT_EQ(app.text(F::txtGivenMap), level);
        expectInvariantsHold(level, "RRdlldRR");
    }
}

TEST(ControlCharacters, InTheSolutionEachEndsTheReplayWithoutAQuestion)
{
    using F = Field;
    const std::string level = crlfLines(levelE);
    for (const std::string &c : controlCharacters()) {
        SCOPED_TRACE("bytes " + shown(c));
        HeadlessAnalysis inside;
        inside.analyse(level, "RR" + c + "dlldRR");
        // The replay stops at the control character after two moves. The 7 unused letters are c
        // and "dlldRR", and no correction is asked because c is no move letter.
        expectFigures(inside, {{F::lblMoves, "2"},
                               {F::lblSolErrors, "1"},
                               {F::lblUnusedMoves, "7"},
                               {F::lblValidSolution, "NO"}});
        EXPECT_EQ(inside.text(F::txtSolution), "RR" + breaks + c + "dlldRR");
        EXPECT_TRUE(inside.view.questions().empty());
        expectInvariantsHold(level, "RR" + c + "dlldRR");

        // At the end of the text only CR and LF are dropped; the replay stops short of solving.
        HeadlessAnalysis atEnd;
        atEnd.analyse(level, "RRdlldR" + c);
        // A trailing CR or LF is dropped, leaving 7 valid moves with no error and no split;
        // "RRdlldRR" needs 8 to solve, so it is not valid.
        if (isLineBreak(c)) {
            expectFigures(atEnd, {{F::lblMoves, "7"}, {F::lblSolErrors, "0"}});
            EXPECT_EQ(atEnd.text(F::txtSolution), "RRdlldR");
        } else {
            // Any other character at the end is the error after seven moves, and the split shows
            // it alone after the breaks.
            expectFigures(atEnd, {{F::lblMoves, "7"}, {F::lblSolErrors, "1"}});
            EXPECT_EQ(atEnd.text(F::txtSolution), "RRdlldR" + breaks + c);
        }
        EXPECT_EQ(atEnd.text(F::lblValidSolution), "NO");
        expectInvariantsHold(level, "RRdlldR" + c);
    }
}

TEST(LineBreaksOnly, LevelIsEmptyAndSolutionHasNoLetter)
{
    using F = Field;
    const std::vector<std::string> texts = {
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "\r\r\r",
        "\n\n\n",
        std::string(20000, '\n'),
        [] {
            std::string text;
            for (int i = 0; i < 5000; ++i)
                text += "\r\n";
            return text;
        }(),
    };
    // The only box already sits on a goal ('*'), so the level is solved before any move, and a
    // solution without letters must still be valid there.
    const std::string solvedFromTheStart = crlfLines({"#####", "#@ *#", "#####"});
    for (const std::string &text : texts) {
        SCOPED_TRACE(std::to_string(text.size()) + " line breaks starting "
                     + shown(text.substr(0, 3)));
        HeadlessAnalysis level;
        level.analyse(text, "RRdlldRR");
        // Breaks are no symbols, so the empty level has no errors, yet with no sokoban it is not
        // valid; the solution text is left as given.
        expectFigures(level, {{F::lblHeight, "0"},
                              {F::lblWidth, "0"},
                              {F::lblBoxes, "0"},
                              {F::lblGoals, "0"},
                              {F::lblMann, "0"},
                              {F::lblErrors, "0"},
                              {F::lblValidMap, "NO"}});
        EXPECT_EQ(level.text(F::txtGivenMap), text);
        EXPECT_EQ(level.text(F::txtSolution), "RRdlldRR");

        HeadlessAnalysis unsolved;
        unsolved.analyse(crlfLines(levelE), text);
        // Without letters there are no moves, no errors and no used map, and the solution text
        // becomes empty as its breaks are dropped.
        expectFigures(unsolved, {{F::lblMoves, "0"},
                                 {F::lblUnusedMoves, "0"},
                                 {F::lblSolErrors, "0"},
                                 {F::lblSolved, "NO"},
                                 {F::lblValidSolution, "NO"},
                                 {F::txtUsedMap, ""}});
        EXPECT_EQ(unsolved.text(F::txtSolution), "");

        HeadlessAnalysis solved;
        solved.analyse(solvedFromTheStart, text);
        expectFigures(solved, {{F::lblSolved, "YES"}, {F::lblValidSolution, "YES"}});
        EXPECT_EQ(solved.text(F::txtUsedMap), "###\r\n#@#\r\n###\r\n");

        expectInvariantsHold(text, "RRdlldRR");
        expectInvariantsHold(crlfLines(levelE), text);
        expectInvariantsHold(solvedFromTheStart, text);
    }
}

// Bytes that are not UTF-8 count as U+FFFD, one for each maximal subpart of an ill-formed
// sequence, wherever they are counted; the level text is kept byte for byte, and only the split
// text, which the replay builds, shows U+FFFD.
TEST(InvalidUtf8, CountsAsReplacementCharactersAndTheTextsAreKept)
{
    using F = Field;
    const std::string replacement = "\xEF\xBF\xBD";
    struct Sequence
    {
        const char *name;
        std::string bytes;
        int characters;
    };
    // Counts are maximal subparts: C0 and AF each stand alone, ED stops before A0, which cannot
    // follow it, and F4 stops before 90, so all four bytes stand alone.
    const std::vector<Sequence> sequences = {
        {"a stray continuation byte", "\x80", 1},
        {"a byte that never starts a character", "\xFF", 1},
        {"a character cut short", "\xE2\x82", 1},
        {"an overlong slash", "\xC0\xAF", 2},
        {"a surrogate", "\xED\xA0\x80", 3},
        {"a code point beyond Unicode", "\xF4\x90\x80\x80", 4},
    };
    for (const auto &[name, bad, characters] : sequences) {
        SCOPED_TRACE(name);
        const std::string level = crlfLines({"#####", "#@$." + bad + "#", "#####"});
        HeadlessAnalysis inLevel;
        inLevel.analyse(level, "R");
        // Each U+FFFD is one symbol and one error: with 2 of them the width is 7 and the errors 2.
        expectFigures(inLevel, {{F::lblWidth, std::to_string(5 + characters)},
                                {F::lblErrors, std::to_string(characters)},
                                {F::lblValidMap, "NO"}});
        EXPECT_EQ(inLevel.text(F::txtGivenMap), level);
        expectInvariantsHold(level, "R");

        HeadlessAnalysis inSolution;
        inSolution.analyse(crlfLines(levelE), "RR" + bad + "dlldRR");
        std::string replaced;
        for (int i = 0; i < characters; ++i)
            replaced += replacement;
        // The replay stops at the first U+FFFD after "RR". Unused are the U+FFFD characters plus
        // the six letters of "dlldRR", and the split text shows U+FFFD in place of the bytes.
        expectFigures(inSolution, {{F::lblMoves, "2"},
                                   {F::lblSolErrors, "1"},
                                   {F::lblUnusedMoves, std::to_string(characters + 6)}});
        EXPECT_EQ(inSolution.text(F::txtSolution), "RR" + breaks + replaced + "dlldRR");
        expectInvariantsHold(crlfLines(levelE), "RR" + bad + "dlldRR");

        HeadlessAnalysis first;
        first.analyse(crlfLines(levelE), bad + "RRdlldRR");
        // Only one error, however many U+FFFD characters lead the text, as the replay stops at the
        // first.
        EXPECT_EQ(first.text(F::lblSolErrors), "1");
        EXPECT_EQ(first.text(F::txtSolution), bad + "RRdlldRR")
            << "an error at the first letter leaves the text as it was";
    }
}
