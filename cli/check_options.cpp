/*
 * Turns the checker's command line into CheckOptions with CLI11: it declares the flags, options
 * and file arguments, checks the spelling of each value as it is parsed, and then converts the
 * --at digits to a number. A request for help or the version prints to helpOut and yields no
 * options. Any parse error becomes a CheckError, as does naming standard input more than once.
 */
#include "cli/check_options.h"

#include "cli/check_error.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <ostream>

namespace {

// A point of more characters than any text holds is the whole text.
std::int64_t pointValue(const std::string &digits)
{
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char digit : digits) {
        // Tests whether value * 10 + digit would pass the largest int64, rearranged so that
        // nothing in the test overflows; such a point saturates at the largest value, so "12"
        // gives 1 then 12, and a 30-digit point gives the maximum.
        if (value > (largest - (digit - '0')) / 10)
            return largest;
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

std::optional<CheckOptions> parseCheckOptions(int argc, const char *const *argv,
                                              std::ostream &helpOut)
{
    CheckOptions options;
    CLI::App app{"Checks a Sokoban solution against its level, as the Pushtally window does, or "
                 "every solution of level collections (SOK or XSB style).",
                 "pushtally-check"};
    app.add_flag("--free", options.freeRule,
                 "Judge under the free LuRd rule: either case for a move or a push");
    auto *answers
        = app.add_option("--answers", options.answers,
                         "Answer the correction questions in order: y Yes, n No; No once used up")
              ->type_name("SEQ")
              ->check([](const std::string &sequence) {
                  // An empty sequence passes, since it holds no letter other than y and n.
                  return sequence.find_first_not_of("yn") == std::string::npos
                             ? std::string()
                             : "answers are the letters y and n, not '" + sequence + "'";
              });
    // --correct and --answers cannot be given together.
    app.add_flag("--correct", options.correctAll, "Answer Yes to every correction question")
        ->excludes(answers);
    // Kept as text so that its digits are checked first and pointValue can cap a number too long
    // for int64 instead of failing on it.
    std::string at;
    auto *atOption
        = app.add_option("--at", at,
                         "Report the point after the solution's first N characters, as an "
                         "analysis of those alone: 0 is the start position, past the end the "
                         "whole text; for a level and its solution, not for collections")
              ->type_name("N")
              ->check([](const std::string &point) {
                  // Rejects the empty text and any sign, so only plain digits reach pointValue.
                  return !point.empty()
                                 && point.find_first_not_of("0123456789") == std::string::npos
                             ? std::string()
                             : "the point is a number of characters from 0, not '" + point + "'";
              });
    app.add_flag("--json", options.json,
                 "Report as one JSON object; for collections, one line per moves section");
    // --collection cannot be combined with --at, since a point applies only to one level and its
    // solution.
    app.add_flag("--collection", options.collection,
                 "Read every file as a collection (SOK or XSB style), also when there are two or "
                 "the one file is a level alone")
        ->excludes(atOption);
    app.add_option("-j,--jobs", options.jobs,
                   "Threads that check collections; default: one per core")
        ->type_name("N")
        ->check([](const std::string &jobs) {
            // Needs digits only and at least one digit other than 0: "0" and "00" fail, "010"
            // passes, and the empty text fails because it has no digit that is not 0.
            return jobs.find_first_not_of("0123456789") == std::string::npos
                           && jobs.find_first_not_of('0') != std::string::npos
                       ? std::string()
                       : "a number of threads from 1, not '" + jobs + "'";
        });
    app.set_version_flag("--version", "pushtally-check " PUSHTALLY_VERSION,
                         "Print the version and exit");
    app.add_option("FILES", options.files,
                   "LEVEL_FILE [SOLUTION_FILE]: the level as XSB text and the solution in LURD "
                   "letters (omitted: the empty solution), each judged exactly as it stands; or "
                   "collection files: one file with moves sections or several boards (but one "
                   "of nothing but board symbols, a level), three or more files, or any files "
                   "with --collection. - reads standard input")
        ->required();
    app.footer("Exit status:\n"
               "  0  the level and the solution are valid; for collections, every section is a "
               "valid solution that solves its level\n"
               "  1  the level or the solution is not valid; for collections, a section is not\n"
               "  2  a usage error, a file that cannot be read, or a collection file that holds "
               "no board and no moves; standard error says which");

    // In CLI11, help and version requests are thrown as kinds of ParseError, so they must be
    // caught before the general ParseError handler.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        helpOut << app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion &version) {
        helpOut << version.what() << '\n';
        return std::nullopt;
    } catch (const CLI::ParseError &error) {
        throw CheckError(std::string(error.what()) + " (see --help)");
    }
    // options.at gets a value only when --at was given.
    if (!at.empty())
        options.at = pointValue(at);
    // Standard input can be read only once, so "-" may name at most one of the files.
    if (std::count(options.files.begin(), options.files.end(), "-") > 1)
        throw CheckError("standard input can give one of the files, not more");
    return options;
}
