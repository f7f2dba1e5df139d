#include "cli/checker.h"

#include "cli/check_error.h"
#include "cli/check_options.h"
#include "cli/collection_check.h"
#include "cli/level_check.h"
#include "files/collection_reader.h"
#include "files/file_error.h"
#include "files/input_file.h"
#include "files/plain_text.h"

#include <algorithm>
#include <ostream>

namespace {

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

std::vector<CollectionFile> readCollections(const std::vector<std::string> &texts,
                                            const CheckOptions &options)
{
    std::vector<CollectionFile> files;
    for (std::size_t i = 0; i < texts.size(); ++i)
        files.push_back({options.files[i], readCollection(texts[i])});
    // A level file and a solution file read as collections are the one puzzle with its moves.
    if (files.size() == 2 && files.front().collection.kind == FileKind::Level
        && files.back().collection.kind == FileKind::Solution) {
        Puzzle &puzzle = files.front().collection.puzzles.front();
        puzzle.sections = files.back().collection.puzzles.front().sections;
        files.pop_back();
    }
    return files;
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

    // Two operands are always a level and its solution. One operand is a level alone, as the
    // window opens it, when it holds nothing but a level may (its empty lines too) or when it
    // holds neither moves nor several boards. Three or more operands, or --collection, are
    // collection files.
    if (!options.collection && texts.size() == 2)
        return checkLevelAndSolution(std::move(texts.front()), std::move(texts.back()), options,
                                     out);
    if (!options.collection && texts.size() == 1 && plainText(texts.front()) == PlainText::Level)
        return checkLevelAndSolution(std::move(texts.front()), std::string(), options, out);
    std::vector<CollectionFile> files = readCollections(texts, options);
    if (!options.collection && texts.size() == 1) {
        const Collection &only = files.front().collection;
        if (!holdsMoves(only) && boards(only) <= 1)
            return checkLevelAndSolution(std::move(texts.front()), std::string(), options, out);
    }
    if (options.at) {
        err << "pushtally-check: --at shows a point of one solution; these files are read as "
               "collections, so give a level file and its solution file\n";
        return checkNotRun;
    }
    return checkCollections(files, options, out, err);
}
