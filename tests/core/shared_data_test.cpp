#include "tests/support/analysis_fixture.h"
#include "tests/support/shared_data.h"

#include <map>

namespace {

// What lblInLine, lblChanges and lblSteps show after a pair, by pair name: figures that the
// index does not give, worked out once by tests/core/data/shared_counts.py, a replay of its own.
struct RunCounts
{
    std::string linearPushes, boxChanges, pushingSessions;
};

std::map<std::string, RunCounts> sharedRunCounts()
{
    std::map<std::string, RunCounts> counts;
    std::ifstream file(PUSHTALLY_SHARED_COUNTS);
    std::string row;
    std::getline(file, row); // the header
    while (std::getline(file, row)) {
        std::istringstream columns(row);
        std::string name;
        RunCounts c;
        std::getline(columns, name, '\t');
        std::getline(columns, c.linearPushes, '\t');
        std::getline(columns, c.boxChanges, '\t');
        std::getline(columns, c.pushingSessions, '\t');
        counts[name] = c;
    }
    return counts;
}

} // namespace

// Real levels with real solutions written by others: each must replay to a solved map under the
// strict rule, with the letters and pushes its index gives. Positions stop at 32,767, so longer
// solutions end there on an error step, which ends the open run of pushes.
TEST(SharedData, EveryPairReplaysAsItsIndexSays)
{
    const std::vector<SharedPair> pairs = sharedPairs();
    if (pairs.empty())
        GTEST_SKIP() << "no shared data at " << sharedDataFolder() << " (index.tsv missing)";
    const std::map<std::string, RunCounts> runCounts = sharedRunCounts();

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
        const auto counts = runCounts.find(pair.name);
        ASSERT_NE(counts, runCounts.end()) << "not in " << PUSHTALLY_SHARED_COUNTS;
        EXPECT_EQ(app.text(Field::lblInLine), counts->second.linearPushes);
        EXPECT_EQ(app.text(Field::lblChanges), counts->second.boxChanges);
        EXPECT_EQ(app.text(Field::lblSteps), counts->second.pushingSessions);
    }
}
