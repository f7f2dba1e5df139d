/*
 * An invalid level gives a default Failure, a YES solution gives nothing, and anything else gives
 * the replay's failure.
 */
#include "cli/failure.h"

#include "headless/headless_analysis.h"

std::optional<Failure> failureOf(const HeadlessAnalysis &analysis)
{
    if (analysis.text(Field::lblValidMap) != "YES")
        return Failure{};
    if (analysis.text(Field::lblValidSolution) == "YES")
        return std::nullopt;
    return replayFailure(analysis.logic);
}
