#include "check_options.h"

#include "check_error.h"

#include <CLI/CLI.hpp>

#include <ostream>

std::optional<CheckOptions> parseCheckOptions(int argc, const char *const *argv,
                                              std::ostream &helpOut)
{
    CheckOptions options;
    CLI::App app{"Checks a Sokoban solution against its level, as the Pushtally window does.",
                 "pushtally-check"};
    app.add_flag("--free", options.freeRule,
                 "Judge under the free LuRd rule: either case for a move or a push");
    auto *answers
        = app.add_option("--answers", options.answers,
                         "Answer the correction questions in order: y Yes, n No; No once used up")
              ->type_name("SEQ")
              ->check([](const std::string &sequence) {
                  return sequence.find_first_not_of("yn") == std::string::npos
                             ? std::string()
                             : "answers are the letters y and n, not '" + sequence + "'";
              });
    app.add_flag("--correct", options.correctAll, "Answer Yes to every correction question")
        ->excludes(answers);
    app.add_flag("--json", options.json, "Report as one JSON object");
    app.set_version_flag("--version", "pushtally-check " PUSHTALLY_VERSION,
                         "Print the version and exit");
    app.add_option("LEVEL_FILE", options.levelPath, "The level as XSB text; - reads standard input")
        ->required();
    app.add_option("SOLUTION_FILE", options.solutionPath,
                   "The solution in LURD letters; omitted: the empty solution");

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
    if (options.levelPath == "-" && options.solutionPath == "-")
        throw CheckError("standard input can give the level or the solution, not both");
    return options;
}
