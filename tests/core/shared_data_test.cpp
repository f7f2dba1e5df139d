#include "analysis_fixture.h"
#include "shared_data.h"

// Real levels with real solutions written by others: each must replay to a solved map under the
// strict rule, with the letters and pushes its index gives. Positions stop at 32,767, so longer
// solutions end there on an error step.
TEST(SharedData, EveryPairReplaysAsItsIndexSays)
{
    const std::vector<SharedPair> pairs = sharedPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no shared data at " << sharedDataFolder() << " (index.tsv missing)";

    constexpr long lastPosition = 32767;
    for (const SharedPair &pair : pairs) {
        SCOPED_TRACE(pair.name);
        HeadlessAnalysis app;
        app.analyse(readWholeFile(pair.level), readWholeFile(pair.solution));
        ASSERT_EQ(app.text(Field::lblValidMap), "YES");
        EXPECT_TRUE(app.view.questions().empty());
        if (pair.letters < lastPosition) {
            EXPECT_EQ(app.text(Field::lblSolved), "YES");
            EXPECT_EQ(app.text(Field::lblValidSolution), "YES");
            EXPECT_EQ(app.text(Field::lblMoves), std::to_string(pair.letters));
            EXPECT_EQ(app.text(Field::lblPushes), std::to_string(pair.pushes));
            EXPECT_EQ(app.text(Field::lblUnusedMoves), "0");
            EXPECT_FALSE(app.text(Field::txtUsedMap).empty());
        } else {
            EXPECT_EQ(app.text(Field::lblMoves), std::to_string(lastPosition - 1));
            EXPECT_EQ(app.text(Field::lblSolErrors), "1");
            EXPECT_EQ(app.text(Field::lblUnusedMoves),
                      std::to_string(pair.letters - (lastPosition - 1)));
            EXPECT_EQ(app.text(Field::lblValidSolution), "NO");
        }
    }
}
