#include "checker.h"

#include "check_error.h"
#include "check_options.h"
#include "collection_check.h"
#include "collection_reader.h"
#include "file_error.h"
#include "headless_analysis.h"
#include "input_file.h"
#include "json_report.h"
#include "text_report.h"
#include "unicode_text.h"

#include <algorithm>
#include <deque>
#include <ostream>

namespace {

std::deque<bool> scriptedAnswers(const CheckOptions &options)
{
    std::deque<bool> answers;
    for (char letter : options.answers)
        answers.push_back(letter == 'y');
    return answers;
}

bool holdsMoves(const Collection &collection)
{
    return std::any_of(collection.puzzles.begin(), collection.puzzles.end(),
                       [](const Puzzle &puzzle) { return !puzzle.sections.empty(); });
}

std::size_t boards(const Collection &collection)
{
    return static_cast<std::size_t>(
        std::count_if(collection.puzzles.begin(), collection.puzzles.end(),
                      [](const Puzzle &puzzle) { return puzzle.hasBoard(); }));
}

// A level with its solution, or a level alone, is checked as it always was: one report of the
// three frames. Collections are files that hold moves with their boards, or several boards.
bool isLevelAndSolution(const std::vector<CollectionFile> &files)
{
    if (files.size() > 2)
        return false;
    const Collection &first = files.front().collection;
    if (holdsMoves(first) || boards(first) > 1)
        return false;
    // A board of another game is reported as not checkable, which only a collection run does.
    if (!first.puzzles.empty() && !first.puzzles.front().isSokoban())
        return false;
    return files.size() == 1 || boards(files.back().collection) == 0;
}

int checkLevelAndSolution(std::vector<std::string> &texts, const std::vector<CollectionFile> &files,
                          const CheckOptions &options, std::ostream &out)
{
    // A level file may carry a title, notes or the SOK spellings: the analysis gets the board.
    const Collection &first = files.front().collection;
    std::string level
        = first.kind == FileKind::Level ? first.puzzles.front().board : validUtf8(texts.front());
    std::string solution;
    if (files.size() == 2) {
        solution = validUtf8(std::move(texts.back()));
        // Letters over several lines, with spaces, counts or a title, go to the analysis as the
        // one solution they stand for; a plain line of letters goes as it is, line break and
        // all, as it always did.
        const Collection &second = files.back().collection;
        if (second.kind == FileKind::Solution) {
            const MovesSection &section = second.puzzles.front().sections.front();
            const std::string_view letters
                = std::string_view(solution).substr(0, solution.find_last_not_of("\r\n") + 1);
            if (section.kind == MovesKind::Forward && letters != section.moves)
                solution = section.moves;
        }
    }

    HeadlessAnalysis analysis;
    analysis.view.scriptAnswers(scriptedAnswers(options), options.correctAll);
    analysis.analyse(std::move(level), std::move(solution), options.freeRule);

    if (options.json)
        writeJsonReport(analysis, out);
    else
        writeTextReport(analysis, out);

    const bool passed = analysis.text(Field::lblValidMap) == "YES"
                        && analysis.text(Field::lblValidSolution) == "YES";
    return passed ? checkPassed : checkFailed;
}

bool isLevelOfAnotherGameAndSolution(const std::vector<CollectionFile> &files)
{
    return files.size() == 2 && files.front().collection.kind == FileKind::Level
           && !files.front().collection.puzzles.front().isSokoban()
           && files.back().collection.kind == FileKind::Solution;
}

} // namespace

int runChecker(int argc, const char *const *argv, std::istream &in, std::ostream &out,
               std::ostream &err)
{
    CheckOptions options;
    std::vector<std::string> texts;
    try {
        const auto parsed = parseCheckOptions(argc, argv, out);
        if (!parsed)
            return checkPassed;
        options = *parsed;
        for (const std::string &path : options.files)
            texts.push_back(readInput(path, in));
    } catch (const CheckError &error) {
        err << "pushtally-check: " << error.what() << '\n';
        return checkNotRun;
    } catch (const FileError &error) {
        err << "pushtally-check: " << error.what() << '\n';
        return checkNotRun;
    }

    std::vector<CollectionFile> files;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string &path = options.files[i];
        files.push_back({path == "-" ? "standard input" : path, readCollection(texts[i])});
    }
    if (isLevelAndSolution(files))
        return checkLevelAndSolution(texts, files, options, out);
    if (isLevelOfAnotherGameAndSolution(files)) {
        // Reported as the one puzzle with its one section, not checkable for its game.
        Puzzle &puzzle = files.front().collection.puzzles.front();
        puzzle.sections = files.back().collection.puzzles.front().sections;
        files.pop_back();
    }
    return checkCollections(files, options, out);
}
