#include "core/pacing.h"

#include "core/numeric_text.h"
#include "core/pushtally.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace {

constexpr int maximumFactor = 100;
constexpr double iterationsPerFactorUnit = 100000.0;

// One iteration of the step delay: the counter in the object is written, then `spins` idle
// spins (calibratedSpins) make up the rest of the iteration's time.
void countDelay(volatile std::int32_t &counter, std::int32_t end, int spins)
{
    // The counter passes the end by one, so the end must leave it room.
    const std::int32_t last = std::min(end, std::numeric_limits<std::int32_t>::max() - 1);
    counter = 1;
    while (counter <= last) {
        volatile int idle = 0;
        for (int i = 0; i < spins; ++i)
            idle = idle + 1;
        counter = counter + 1;
    }
}

// How long a probe of a number of iterations takes, in nanoseconds.
double timedProbeNanoseconds(std::int32_t iterations, int spins)
{
    volatile std::int32_t counter = 0;
    const auto start = std::chrono::steady_clock::now();
    countDelay(counter, iterations, spins);
    const std::chrono::duration<double, std::nano> elapsed
        = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

// The largest of a few steps of the clock: a browser's clock counts in steps as coarse as a
// millisecond, a desktop's in nanoseconds.
double clockStepNanoseconds()
{
    std::chrono::duration<double, std::nano> largest{0.0};
    for (int step = 0; step < 3; ++step) {
        const auto start = std::chrono::steady_clock::now();
        auto now = start;
        while (now == start)
            now = std::chrono::steady_clock::now();
        largest = std::max<std::chrono::duration<double, std::nano>>(largest, now - start);
    }
    return largest.count();
}

int spinsPerIteration()
{
    static const int spins = [] {
        const double clockStep = clockStepNanoseconds();
        return calibratedSpins([clockStep](int spinCount) {
            return measuredNanosecondsPerIteration(spinCount, clockStep, timedProbeNanoseconds);
        });
    }();
    return spins;
}

} // namespace

// The fastest of several probes: a probe that the system interrupted only looks slower. Each
// probe lasts a millisecond or more by the clock, and ten of the clock's steps, so that a clock
// that counts in coarse steps still measures it to a tenth.
double measuredNanosecondsPerIteration(int spins, double clockStepNanoseconds,
                                       const ProbeClock &probe)
{
    const double shortestProbeNanoseconds = std::max(1'000'000.0, 10.0 * clockStepNanoseconds);
    constexpr std::int32_t mostIterations = 1 << 28;
    std::int32_t probeIterations = 20000;
    while (probeIterations < mostIterations
           && probe(probeIterations, spins) < shortestProbeNanoseconds)
        probeIterations *= 2;
    double fastest = std::numeric_limits<double>::max();
    for (int round = 0; round < 3; ++round)
        fastest = std::min(fastest, probe(probeIterations, spins) / probeIterations);
    return fastest;
}

int calibratedSpins(const std::function<double(int spins)> &nanosecondsPerIteration)
{
    constexpr double target = targetIterationNanoseconds;
    constexpr int mostSpins = 1 << 16;
    int below = 0; // spins whose iteration falls short of the target
    double belowCost = nanosecondsPerIteration(below);
    if (belowCost >= target)
        return 0;
    // Doubling to spins that reach the target...
    int reaching = 4;
    double reachingCost = nanosecondsPerIteration(reaching);
    while (reachingCost < target && reaching < mostSpins) {
        below = reaching;
        belowCost = reachingCost;
        reaching *= 2;
        reachingCost = nanosecondsPerIteration(reaching);
    }
    // ...then halving the gap between the two.
    while (reaching - below > 1) {
        const int middle = below + (reaching - below) / 2;
        const double cost = nanosecondsPerIteration(middle);
        if (cost < target) {
            below = middle;
            belowCost = cost;
        } else {
            reaching = middle;
            reachingCost = cost;
        }
    }
    return target - belowCost <= reachingCost - target ? below : reaching;
}

void Pushtally::calibrateStepDelay()
{
    spinsPerIteration();
}

void Pushtally::ReadSlowDownFactor()
{
    SlowDown = roundToInt32(numericValue(m_view.GetText(Field::txtSlowDown)));
    SlowDown = std::clamp(SlowDown, 0, maximumFactor);
    m_view.SetText(Field::txtSlowDown, std::to_string(SlowDown));
    SlowDown
        = roundToInt32(numericValue(m_view.GetText(Field::txtSlowDown)) * iterationsPerFactorUnit);
    m_view.SetResetVisible(SlowDown != 0);
}

void Pushtally::cmdSlowDown_Click()
{
    SlowDown = 0;
    m_view.SetText(Field::txtSlowDown, "0");
    m_view.SetResetVisible(false);
}

void Pushtally::countPacedDelay()
{
    // Only a paced run pays for measuring the machine, and once.
    countDelay(DelayCounter, SlowDown, spinsPerIteration());
}
