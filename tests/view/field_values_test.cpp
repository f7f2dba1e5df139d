/*
 * Tests how FieldValues keeps a field's content. A count is stored as its decimal text. A
 * handed-over SplitText or PatchedText is built only when read. Whichever of setText, setCount or
 * setDeferred writes a field last decides its text and its focus; only a split text gives a focus
 * other than npos.
 */
#include "core/shown_texts.h"
#include "view/field_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(FieldValues, CountsAreTheirDecimalText)
{
    const struct
    {
        // INT32_MIN has no positive counterpart in 32 bits, so this checks the text where negating
        // the count would overflow.
        std::int32_t count;
        const char *text;
    } cases[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {32767, "32767"}, {INT32_MIN, "-2147483648"}};
    FieldValues values;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        values.setCount(Field::lblMoves, c.count);
        EXPECT_EQ(values.text(Field::lblMoves), c.text);
        EXPECT_EQ(values.focus(Field::lblMoves), std::string::npos);
    }
}

// A deferred text is built when it is read, from the text as it stands then, and is built again
// only when it is handed over again.
TEST(FieldValues, DeferredTextIsReadWhenShownAndAgainWhenHandedOverAgain)
{
    const std::string letters = "RRdlldRR";
    SplitText split;
    split.show(letters, 2, "\r\n\r\n");
    FieldValues values;
    values.setDeferred(Field::txtSolution, split);
    // The cut moves from 2 to 3 before any read, so the read gives "RRd", the separator, then
    // "lldRR", with the focus at 3.
    split.show(letters, 3, "\r\n\r\n");
    EXPECT_EQ(values.text(Field::txtSolution), "RRd\r\n\r\nlldRR");
    EXPECT_EQ(values.focus(Field::txtSolution), 3u);

    // Moving the cut to 5 changes the source but not the field, whose text was built at the
    // earlier read.
    split.show(letters, 5, "\r\n\r\n");
    EXPECT_EQ(values.text(Field::txtSolution), "RRd\r\n\r\nlldRR") << "not handed over again";
    values.setDeferred(Field::txtSolution, split);
    EXPECT_EQ(values.text(Field::txtSolution), "RRdll\r\n\r\ndRR");
    EXPECT_EQ(values.focus(Field::txtSolution), 5u);
}

// Whatever is written last decides both the text and where a view keeps the reader's eye.
TEST(FieldValues, LastWriteWinsTextAndFocus)
{
    const std::string letters = "RRdl";
    SplitText split;
    split.show(letters, 2, "|");
    PatchedText board;
    board.value = "#@$.#\r\n";

    const struct
    {
        const char *name;
        // This is a plain function pointer, so the lambdas capture nothing and get the PatchedText
        // as an argument.
        void (*overwrite)(FieldValues &, const PatchedText &);
        std::string text;
        std::size_t focus;
    } cases[] = {
        {"a plain text",
         [](FieldValues &v, const PatchedText &) { v.setText(Field::txtSolution, "typed"); },
         "typed", std::string::npos},
        {"the same plain text as the deferred one built",
         [](FieldValues &v, const PatchedText &) { v.setText(Field::txtSolution, "RR|dl"); },
         "RR|dl", std::string::npos},
        {"a count", [](FieldValues &v, const PatchedText &) { v.setCount(Field::txtSolution, 12); },
         "12", std::string::npos},
        {"a deferred text without a focus",
         [](FieldValues &v, const PatchedText &b) { v.setDeferred(Field::txtSolution, b); },
         "#@$.#\r\n", std::string::npos},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldValues values;
        values.setDeferred(Field::txtSolution, split);
        // Each case starts from "RR|dl" with focus 2, so the overwrite alone explains what
        // follows.
        ASSERT_EQ(values.text(Field::txtSolution), "RR|dl");
        ASSERT_EQ(values.focus(Field::txtSolution), 2u);
        c.overwrite(values, board);
        EXPECT_EQ(values.text(Field::txtSolution), c.text);
        // The focus drops to npos even when the plain text equals the built one: it follows the
        // last write, not a comparison of texts.
        EXPECT_EQ(values.focus(Field::txtSolution), c.focus);
    }

    // And the other way round: a deferred text over a plain one and over a count.
    FieldValues values;
    values.setText(Field::txtSolution, "typed");
    values.setDeferred(Field::txtSolution, split);
    EXPECT_EQ(values.text(Field::txtSolution), "RR|dl");
    values.setCount(Field::lblMoves, 3);
    values.setDeferred(Field::lblMoves, board);
    EXPECT_EQ(values.text(Field::lblMoves), "#@$.#\r\n");
    EXPECT_EQ(values.text(Field::txtSolution), "RR|dl") << "fields are kept apart";
}
