#pragma once

#include <cstdint>
#include <functional>

// One iteration of the paced step delay writes the counter in the object, then runs a number of
// idle spins, so that the iteration lasts about this long on any machine: factor 1 holds each
// step about a millisecond, factor 100 about a tenth of a second.
inline constexpr double targetIterationNanoseconds = 10.0;

// How long, by the clock, a probe took: a number of iterations of the delay loop, each with a
// number of spins, in nanoseconds.
using ProbeClock = std::function<double(std::int32_t iterations, int spins)>;

// The spins per iteration of the step delay, kept for the process and mended by every paced
// delay. A first guess comes from short probes (the bare loop, a few spins, then the spins that
// gives), which last some tens of milliseconds even by a clock of whole milliseconds; the delays
// themselves then tell what the spins really cost. The cost grows with the spins but not in
// proportion everywhere (compiled for a browser, a spin in a run of hundreds costs several times
// one in a run of ten), and a browser's compiler speeds the loop up while it runs, so no guess from
// probes holds for long: each estimate takes the bare loop's cost as known and puts what the
// delays measured beyond it down to the spins.
class StepPacer
{
public:
    StepPacer(double clockStepNanoseconds, const ProbeClock &probe);

    int spins() const { return m_spins; }
    // A paced delay of that many iterations, at spins(), took that long by the clock. Delays too
    // short for the clock to time are added up until together they are long enough.
    void delayTook(std::int32_t iterations, double nanoseconds);

private:
    // Takes in what an iteration at m_spins cost and sets m_spins for the next delay.
    void estimateSpins(double measuredNanosecondsPerIteration);

    double m_clockStepNanoseconds;
    double m_bareNanoseconds;    // an iteration with no spins
    double m_perSpinNanoseconds; // what each spin adds to an iteration, at m_perSpinMeasuredAt
    int m_perSpinMeasuredAt = 0; // set by the first probe with spins, never 0 after
    int m_spins = 0;
    // The delays at m_spins not yet taken into the estimate.
    double m_timedIterations = 0;
    double m_timedNanoseconds = 0;
};
