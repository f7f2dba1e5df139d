#include "core/pacing.h"
#include "tests/support/analysis_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

TEST(Pacing, FactorIsRoundedClampedAndWrittenBack)
{
    const struct
    {
        const char *typed;
        const char *shown;
        std::int32_t slowDown;
    } cases[] = {
        {"", "0", 0},         {"abc", "0", 0},          {"-5", "0", 0},   {"150", "100", 10000000},
        {"2.5", "2", 200000}, {"3.5", "4", 400000},     {"0.4", "0", 0},  {"1e2", "100", 10000000},
        {"1,5", "1", 100000}, {"9E9", "100", 10000000}, {"-9E9", "0", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        HeadlessAnalysis app;
        app.view.SetText(Field::txtSlowDown, c.typed);
        app.logic.ReadSlowDownFactor();
        EXPECT_EQ(app.text(Field::txtSlowDown), c.shown);
        EXPECT_EQ(app.logic.SlowDown, c.slowDown);
        EXPECT_EQ(app.view.isResetVisible(), c.slowDown != 0);
    }
}

TEST(Pacing, StepDelayCountsSlowDownIterations)
{
    HeadlessAnalysis app;
    app.logic.SlowDown = 1000;
    app.logic.StepDelay();
    EXPECT_EQ(app.logic.DelayCounter, 1001);
    app.logic.SlowDown = 0;
    app.logic.StepDelay();
    EXPECT_EQ(app.logic.DelayCounter, 1);
}

// The calibration on model machines whose iteration costs a fixed time of its own (the bare
// loop) plus a time per spin, which on one machine grows with the spins, as in a browser: the
// spins it chooses bring the iteration to the target, the bare loop's own cost included, never
// further from it than half a spin, or leave a bare loop longer than that alone; how long the
// real loop takes on this machine is not a test's business.
TEST(Pacing, CalibratedSpinsMakeUpTheBareLoopToTheTargetIteration)
{
    const struct
    {
        const char *machine;
        double bareNanoseconds;
        double spinNanoseconds;
        double growthNanoseconds; // a spin's further cost for each spin of its iteration
        int spins;
    } cases[] = {
        {"fast", 0.5, 0.25, 0.0, 38},
        {"a costly bare loop", 4.0, 0.5, 0.0, 12},
        {"spins that do not divide the rest evenly", 1.0, 0.7, 0.0, 13},
        {"spins that cost more in a longer run", 2.9, 0.3, 0.005, 18},
        {"a bare loop as long as the target", 10.0, 0.5, 0.0, 0},
        {"a bare loop longer than the target", 25.0, 1.0, 0.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.machine);
        const auto iteration = [&c](int spins) {
            return c.bareNanoseconds + c.spinNanoseconds * spins
                   + c.growthNanoseconds * spins * spins;
        };
        const int spins = calibratedSpins(iteration);
        EXPECT_EQ(spins, c.spins);
        EXPECT_NEAR(iteration(spins), std::max(c.bareNanoseconds, targetIterationNanoseconds),
                    (iteration(spins + 1) - iteration(spins)) / 2);
    }
}

// The measuring on model machines whose clock counts whole milliseconds, as a browser's may, and
// whose probes start anywhere within a tick: probes as long as the clock's step asks for still
// bring the iteration within a tenth and a half of the target.
TEST(Pacing, CalibrationHoldsWithAClockOfWholeMilliseconds)
{
    constexpr double tick = 1'000'000.0;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> startInTick(0.0, tick);
    const struct
    {
        double bareNanoseconds;
        double spinNanoseconds;
    } machines[] = {{0.5, 0.25}, {2.0, 0.3}, {4.0, 0.5}, {1.0, 0.05}};
    for (const auto &machine : machines) {
        for (int run = 0; run < 20; ++run) {
            const auto probe = [&](std::int32_t iterations, int spins) {
                const double start = startInTick(random);
                const double took
                    = iterations * (machine.bareNanoseconds + machine.spinNanoseconds * spins);
                return std::floor((start + took) / tick) * tick;
            };
            const int spins = calibratedSpins([&](int spinCount) {
                return measuredNanosecondsPerIteration(spinCount, tick, probe);
            });
            EXPECT_NEAR(machine.bareNanoseconds + machine.spinNanoseconds * spins,
                        targetIterationNanoseconds, targetIterationNanoseconds * 0.15)
                << "bare " << machine.bareNanoseconds << " ns, a spin " << machine.spinNanoseconds
                << " ns";
        }
    }
}

// Each pump sees the counter that the wait after the step before left, then clears it, so the
// counter left after the run tells whether the last step waited. Factor 1: 100,000 iterations,
// about a millisecond a step.
TEST(Pacing, ReplayWaitsAfterEveryStepButTheSolvingOne)
{
    constexpr std::int32_t waited = 100001; // the counter passes the end by one
    const struct
    {
        const char *name;
        std::string solution;
        std::vector<std::int32_t> counterAtPump;
        std::int32_t counterAfter;
    } cases[] = {
        {"solved at the last letter",
         "RRdlldRR",
         {0, waited, waited, waited, waited, waited, waited, waited},
         0},
        {"used up without solving: the last letter waits too", "RRd", {0, waited, waited}, waited},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessAnalysis app;
        std::vector<std::int32_t> counterAtPump;
        app.view.onPumpEvents([&] {
            counterAtPump.push_back(app.logic.DelayCounter);
            app.logic.DelayCounter = 0;
        });
        app.analyse(crlfLines(levelE), c.solution, false, "1");
        EXPECT_EQ(counterAtPump, c.counterAtPump);
        EXPECT_EQ(app.logic.DelayCounter, c.counterAfter);
    }
}

TEST(Pacing, ResetDuringReplayRemovesTheRemainingDelays)
{
    HeadlessAnalysis app;
    std::vector<std::int32_t> slowDownAtPump;
    app.view.onPumpEvents([&] {
        slowDownAtPump.push_back(app.logic.SlowDown);
        if (app.view.pumpCount() == 2) {
            EXPECT_TRUE(app.view.isResetVisible());
            app.logic.cmdSlowDown_Click();
        }
    });
    app.analyse(crlfLines(levelE), "RRdlldRR", false, "1");
    const std::vector<std::int32_t> expected = {100000, 100000, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(slowDownAtPump, expected);
    EXPECT_EQ(app.text(Field::txtSlowDown), "0");
    EXPECT_FALSE(app.view.isResetVisible());
    EXPECT_EQ(app.text(Field::lblValidSolution), "YES");
}

TEST(Pacing, ButtonStaysVisibleAfterARunWithAFactorUntilTheNextRun)
{
    HeadlessAnalysis app;
    app.analyse(crlfLines(oneBoxLevel), "R", false, "5");
    EXPECT_TRUE(app.view.isResetVisible());
    // The next run hides it first; an invalid level never replays, so it stays hidden.
    app.analyse("", "", false, "5");
    EXPECT_FALSE(app.view.isResetVisible());
    EXPECT_EQ(app.text(Field::txtSlowDown), "5");
}
