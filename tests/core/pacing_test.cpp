#include "core/pacing.h"
#include "tests/support/analysis_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// A model machine: an iteration costs a time of its own (the bare loop) plus a time per spin,
// which on some machines grows with the spins, as in a browser; on one the loop runs at a share
// of that speed until a compiler has had it for a while. Its clock counts in ticks, and a
// timing starts anywhere within a tick.
struct ModelMachine
{
    const char *name;
    double bareNanoseconds;
    double spinNanoseconds;
    double growthNanoseconds = 0.0; // a spin's further cost for each spin of its iteration
    double tickNanoseconds = 1.0;
    double slowUntilCompiled = 1.0; // how much slower the loop runs before it is compiled anew
    int timingsBeforeCompiled = 0;

    double iterationNanoseconds(int spins, bool compiled) const
    {
        const double cost
            = bareNanoseconds + spinNanoseconds * spins + growthNanoseconds * spins * spins;
        return compiled ? cost : cost * slowUntilCompiled;
    }
};

// A machine at work: what each timing truly took, and what its clock said.
class MachineRun
{
public:
    MachineRun(const ModelMachine &machine, unsigned seed)
        : m_machine(machine)
        , m_random(seed)
    {}

    double timed(std::int32_t iterations, int spins, double interruptedNanoseconds = 0.0)
    {
        const double took = iterations * m_machine.iterationNanoseconds(spins, isCompiled())
                            + interruptedNanoseconds;
        ++m_timings;
        m_totalNanoseconds += took;
        const double tick = m_machine.tickNanoseconds;
        const double start = m_startInTick(m_random) * tick;
        return std::floor((start + took) / tick) * tick;
    }
    double totalNanoseconds() const { return m_totalNanoseconds; }
    double trueDelayNanoseconds(std::int32_t iterations, int spins) const
    {
        return iterations * m_machine.iterationNanoseconds(spins, isCompiled());
    }
    // The compiler takes the loop now, whatever the count of timings.
    void compileNow() { m_compiledNow = true; }

private:
    bool isCompiled() const
    {
        return m_compiledNow || m_timings >= m_machine.timingsBeforeCompiled;
    }

    const ModelMachine &m_machine;
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_startInTick{0.0, 1.0};
    int m_timings = 0;
    bool m_compiledNow = false;
    double m_totalNanoseconds = 0.0;
};

constexpr double millisecond = 1'000'000.0;
constexpr std::int32_t factor100 = 10'000'000;
constexpr std::int32_t factor1 = 100'000;

const ModelMachine modelMachines[] = {
    {"fast, exact clock", 0.5, 0.25},
    {"fast, clock of whole milliseconds", 0.5, 0.25, 0.0, millisecond},
    {"a costly bare loop", 4.0, 0.5, 0.0, millisecond},
    {"spins that cost more in a longer run", 2.9, 0.05, 0.005, millisecond},
    {"spins that cost much more in a longer run", 0.5, 0.01, 0.002, 100'000.0},
    {"compiled anew after measuring", 2.0, 0.2, 0.0, millisecond, 4.0, 12},
    {"a bare loop longer than the target", 25.0, 1.0, 0.0, millisecond},
};

// What a step of that factor is meant to last: a bare loop longer than the target cannot be
// made shorter.
double wantedDelay(const ModelMachine &machine, std::int32_t iterations)
{
    return iterations * std::max(machine.bareNanoseconds, targetIterationNanoseconds);
}

// Factors 100 and 1, each with timings that start at other points of the clock's ticks.
std::vector<std::pair<std::int32_t, unsigned>> factorsAndSeeds()
{
    std::vector<std::pair<std::int32_t, unsigned>> runs;
    for (const std::int32_t iterations : {factor100, factor1}) {
        for (unsigned seed = 1; seed <= 10; ++seed)
            runs.emplace_back(iterations, seed);
    }
    return runs;
}

} // namespace

// Measuring the machine is short even by a clock of whole milliseconds, so the first paced step
// does not freeze the program; the first steps come near the target, and once the delays have
// told the pacer what the spins cost, every step lasts what its factor asks for.
TEST(Pacing, PacerBringsTheStepsToTheirLengthOnModelMachines)
{
    for (const auto &machine : modelMachines) {
        for (const auto &[iterations, seed] : factorsAndSeeds()) {
            SCOPED_TRACE(std::string(machine.name) + ", iterations " + std::to_string(iterations)
                         + ", seed " + std::to_string(seed));
            MachineRun run(machine, seed);
            StepPacer pacer(machine.tickNanoseconds, [&](std::int32_t probeIterations, int spins) {
                return run.timed(probeIterations, spins);
            });
            EXPECT_LT(run.totalNanoseconds(), 150 * millisecond);
            const double wanted = wantedDelay(machine, iterations);
            // Factor 1 steps are timed together, a few dozen at a time by a coarse clock.
            const int settlingSteps = iterations == factor100 ? 4 : 200;
            for (int step = 0; step < settlingSteps + 20; ++step) {
                const double delay = run.trueDelayNanoseconds(iterations, pacer.spins());
                if (step == 0) {
                    EXPECT_NEAR(delay, wanted, 0.5 * wanted);
                } else if (step >= settlingSteps) {
                    EXPECT_NEAR(delay, wanted, 0.1 * wanted) << "step " << step;
                }
                pacer.delayTook(iterations, run.timed(iterations, pacer.spins()));
            }
        }
    }
}

// A loop that the compiler takes only once the probes are over runs the delays faster than the
// probes measured: the steps that follow are shorter at first, yet the spins grow only so far past
// those whose cost has been measured that no step lasts much longer than its length, and the steps
// come to their length even where the probes found the bare loop alone as long as the target.
TEST(Pacing, PacerFollowsALoopThatSpeedsUpAfterTheProbes)
{
    constexpr int never = std::numeric_limits<int>::max();
    const ModelMachine machines[] = {
        {"spins four times slower while probed", 1.0, 1.0, 0.0, millisecond, 4.0, never},
        {"bare loop twice the target while probed", 2.0, 0.2, 0.0, millisecond, 10.0, never},
        {"bare loop at the target while probed, exact clock", 1.0, 0.1, 0.0, 1.0, 10.0, never},
    };
    for (const auto &machine : machines) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::string(machine.name) + ", seed " + std::to_string(seed));
            MachineRun run(machine, seed);
            StepPacer pacer(machine.tickNanoseconds, [&](std::int32_t iterations, int spins) {
                return run.timed(iterations, spins);
            });
            run.compileNow();
            const double wanted = wantedDelay(machine, factor100);
            constexpr int settlingSteps = 12;
            for (int step = 0; step < settlingSteps + 10; ++step) {
                const double delay = run.trueDelayNanoseconds(factor100, pacer.spins());
                EXPECT_LE(delay, 1.5 * wanted) << "step " << step;
                if (step >= settlingSteps) {
                    EXPECT_NEAR(delay, wanted, 0.1 * wanted) << "step " << step;
                }
                pacer.delayTook(factor100, run.timed(factor100, pacer.spins()));
            }
        }
    }
}

// A delay that the system interrupted looks longer than it was: the steps after it may come out
// shorter, never longer, and are back to their length soon after.
TEST(Pacing, AnInterruptedDelayDoesNotThrowThePacerOff)
{
    const ModelMachine &machine = modelMachines[1];
    MachineRun run(machine, 1);
    StepPacer pacer(machine.tickNanoseconds, [&](std::int32_t iterations, int spins) {
        return run.timed(iterations, spins);
    });
    const double wanted = wantedDelay(machine, factor100);
    for (int step = 0; step < 10; ++step)
        pacer.delayTook(factor100, run.timed(factor100, pacer.spins()));
    pacer.delayTook(factor100, run.timed(factor100, pacer.spins(), 200 * millisecond));
    for (int step = 0; step < 10; ++step) {
        const double delay = run.trueDelayNanoseconds(factor100, pacer.spins());
        EXPECT_GE(delay, 0.2 * wanted) << "step " << step;
        EXPECT_LE(delay, 1.1 * wanted) << "step " << step;
        if (step >= 3) {
            EXPECT_NEAR(delay, wanted, 0.1 * wanted) << "step " << step;
        }
        pacer.delayTook(factor100, run.timed(factor100, pacer.spins()));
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
