#include "core/pacing.h"

#include "core/numeric_text.h"
#include "core/pushtally.h"
#include "view/analysis_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int maximumFactor = 100;
constexpr double iterationsPerFactorUnit = 100000.0;

// Spins of the second probe, a few where most machines want some tens.
constexpr int probeSpins = 16;
// Spins grow at most fourfold past the spins whose cost was last measured, so that a measurement
// gone wrong cannot make a step last seconds.
constexpr int spinGrowth = 4;
constexpr int mostSpins = 1 << 16;
// Delays are timed together until they last this long and as many of the clock's steps as this,
// so that a clock of whole milliseconds still times them to a few percent.
constexpr double shortestTimingNanoseconds = 2'000'000.0;
constexpr int shortestTimingClockSteps = 50;
// Where a loop with spins ran faster than its bare part was measured to, the loop has been
// compiled anew since: the bare part is put at this share of the loop's cost, the rest the spins'.
constexpr double bareShareOfAFasterLoop = 0.9;
// The power by which each estimate scales the spins toward the target (estimateSpins).
constexpr double scaleDamping = 0.7;

// One iteration of the step delay: the counter in the object is written, then `spins` idle
// spins (StepPacer) make up the rest of the iteration's time. The probes and the delays run this
// one function, not copies of it inlined apiece: a browser compiles a function anew once it has
// run a while, and a delay in a copy still on its first compiling runs several times slower
// than the probes measured.
[[gnu::noinline]] void countDelay(volatile std::int32_t &counter, std::int32_t end, int spins)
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

// The machine's pacer, measured when the first paced delay of the process, or the fuzzers' setup,
// asks for it.
StepPacer &stepPacer()
{
    static StepPacer pacer(clockStepNanoseconds(), timedProbeNanoseconds);
    return pacer;
}

// The faster of two probes: a probe that the system interrupted only looks slower. Each probe
// lasts a millisecond or more by the clock, and five of the clock's steps, so that a clock that
// counts in coarse steps still measures it to a fifth: enough for a first estimate, which the
// delays, timed together for longer, then mend. Probes too short for that grow, in proportion
// once the clock has seen enough of one to tell.
double measuredNanosecondsPerIteration(int spins, double clockStepNanoseconds,
                                       const ProbeClock &probe)
{
    const double shortestProbeNanoseconds = std::max(1'000'000.0, 5.0 * clockStepNanoseconds);
    constexpr double mostIterations = 1 << 28;
    double probeIterations = 20000;
    double took = probe(static_cast<std::int32_t>(probeIterations), spins);
    while (took < shortestProbeNanoseconds && probeIterations < mostIterations) {
        const double growth = took >= 2.0 * clockStepNanoseconds
                                  ? std::ceil(1.2 * shortestProbeNanoseconds / took)
                                  : 2.0;
        probeIterations = std::min(mostIterations, probeIterations * growth);
        took = probe(static_cast<std::int32_t>(probeIterations), spins);
    }
    const double again = probe(static_cast<std::int32_t>(probeIterations), spins);
    return std::min(took, again) / probeIterations;
}

} // namespace

StepPacer::StepPacer(double clockStepNanoseconds, const ProbeClock &probe)
    : m_clockStepNanoseconds(clockStepNanoseconds)
    , m_bareNanoseconds(measuredNanosecondsPerIteration(0, clockStepNanoseconds, probe))
    , m_perSpinNanoseconds(0.0)
{
    // A first estimate from a few spins, then a second probe at the spins it gives, where the
    // cost per spin may be another. A bare loop already as long as the target still has a few
    // spins probed: a loop that speeds up later wants spins then, and their cost must be known.
    m_spins = probeSpins;
    for (int probeAtEstimate = 0; probeAtEstimate < 2 && m_spins > 0; ++probeAtEstimate)
        estimateSpins(measuredNanosecondsPerIteration(m_spins, clockStepNanoseconds, probe));
}

void StepPacer::delayTook(std::int32_t iterations, double nanoseconds)
{
    m_timedIterations += iterations;
    m_timedNanoseconds += nanoseconds;
    if (m_timedNanoseconds < shortestTimingNanoseconds
        || m_timedNanoseconds < shortestTimingClockSteps * m_clockStepNanoseconds)
        return;
    const double measured = m_timedNanoseconds / m_timedIterations;
    m_timedIterations = 0.0;
    m_timedNanoseconds = 0.0;
    estimateSpins(measured);
}

void StepPacer::estimateSpins(double measured)
{
    double wanted = 0.0;
    if (m_spins == 0) {
        m_bareNanoseconds = measured;
        wanted = (targetIterationNanoseconds - m_bareNanoseconds) / m_perSpinNanoseconds;
    } else {
        m_bareNanoseconds = std::min(m_bareNanoseconds, bareShareOfAFasterLoop * measured);
        const double spinsPart = measured - m_bareNanoseconds;
        m_perSpinNanoseconds = spinsPart / m_spins;
        m_perSpinMeasuredAt = m_spins;
        // The spins' part of the iteration scaled to what the target leaves it, by a power below
        // one: where a spin costs more the more spins there are, the full scale would overshoot
        // and swing to and fro.
        const double scale
            = std::max(0.0, targetIterationNanoseconds - m_bareNanoseconds) / spinsPart;
        wanted = m_spins * std::pow(scale, scaleDamping);
    }
    // The cost of a spin is known only near the spins it was measured at: a loop that ran faster
    // than the bare part was measured to leaves most of the loop's cost put down to its bare part,
    // and spins that cost more in a longer run cost more than measured, so either way a guess far
    // beyond them can make a step last many times its length.
    const double mostNow = std::min(mostSpins, spinGrowth * m_perSpinMeasuredAt);
    m_spins = static_cast<int>(std::lround(std::clamp(wanted, 0.0, mostNow)));
}

void Pushtally::calibrateStepDelay()
{
    stepPacer();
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
    // Only a paced run pays for measuring the machine.
    StepPacer &pacer = stepPacer();
    const auto start = std::chrono::steady_clock::now();
    countDelay(DelayCounter, SlowDown, pacer.spins());
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    pacer.delayTook(SlowDown, took.count());
}
