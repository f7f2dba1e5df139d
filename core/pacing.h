#pragma once

#include <cstdint>
#include <functional>

// One iteration of the paced step delay writes the counter in the object, then runs a number of
// idle spins found once per process, so that the iteration lasts about this long on any
// machine: factor 1 holds each step about a millisecond, factor 100 about a tenth of a second.
inline constexpr double targetIterationNanoseconds = 10.0;

// The spins per iteration that bring an iteration nearest to targetIterationNanoseconds, given
// what an iteration with a number of spins costs on this machine. The bare loop (no spins) costs
// something of its own on every iteration, which the spins only make up to the target: a
// machine whose bare loop already takes the target or longer spins not at all. The cost grows
// with the spins but not in proportion everywhere (compiled for a browser, a spin in a run of
// hundreds costs several times one in a run of ten), so the spins are searched for, by doubling
// and then halving, rather than worked out from one spin's cost.
int calibratedSpins(const std::function<double(int spins)> &nanosecondsPerIteration);

// How long, by the clock, a probe took: a number of iterations of the delay loop, each with a
// number of spins, in nanoseconds.
using ProbeClock = std::function<double(std::int32_t iterations, int spins)>;

// What one iteration with that many spins costs, measured with probes long enough that a clock
// counting in steps of clockStepNanoseconds still gives it to a tenth.
double measuredNanosecondsPerIteration(int spins, double clockStepNanoseconds,
                                       const ProbeClock &probe);
