/*
 * Checks collection files one row at a time. itemsOf flattens the files into items in report
 * order, and checkAll hands those items out to threads. Each thread owns a SectionChecker, formats
 * its rows itself and stores each row in the result slot with the same index as its item.
 * checkCollections then writes the rows in item order, either as a table per file with a summary
 * line or as JSON lines, and derives the exit status from the rows' outcomes. Rows without a
 * section are printed but left out of every count.
 */
#include "cli/collection_check.h"

#include "cli/check_options.h"
#include "cli/checker.h"
#include "cli/failure.h"
#include "cli/json_report.h"
#include "core/unicode_text.h"
#include "files/input_file.h"
#include "headless/headless_analysis.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <optional>
#include <ostream>
#include <thread>

namespace {

// One row of the report: a moves section, or a board that has none.
struct Item
{
    // Points into the vector given to checkCollections, which outlives every item; writeTable
    // compares these pointers to tell where one file's rows end.
    const CollectionFile *file;
    // Zero-based index into the file's puzzles; the report shows it plus one.
    std::size_t puzzle;
    // Zero-based index into the puzzle's sections, or nothing for a puzzle that has no sections.
    std::optional<std::size_t> section;
};

enum class Outcome { Valid, Failed, NotCheckable, NoSection };

// What checking a section found, in the checker's words and in the program's.
struct SectionReport
{
    Outcome outcome = Outcome::NoSection;
    // Always eight figure cells followed by the failure cell, so tableRow can read cells[0] to
    // cells[7] against figureColumns and cells.back() as the failure.
    std::vector<std::string> cells; // the table's cells after the puzzle and section
    ReportJson json;
};

// A row of the report as it is printed: a row of the table, or a line of JSON.
struct ItemResult
{
    Outcome outcome = Outcome::NoSection;
    std::string line;
};

std::vector<Item> itemsOf(const std::vector<CollectionFile> &files)
{
    // Items follow the files' order, then puzzles, then sections; results are indexed the same
    // way, so output order does not depend on which thread finishes first.
    std::vector<Item> items;
    for (const CollectionFile &file : files) {
        const auto &puzzles = file.collection.puzzles;
        for (std::size_t p = 0; p < puzzles.size(); ++p) {
            // A puzzle with sections gets one item per section and no item of its own; only a
            // puzzle with none gets the section-less item.
            if (puzzles[p].sections.empty())
                items.push_back({&file, p, std::nullopt});
            for (std::size_t s = 0; s < puzzles[p].sections.size(); ++s)
                items.push_back({&file, p, s});
        }
    }
    return items;
}

ReportJson titleJson(const std::string &title)
{
    // An empty title becomes null rather than an empty string.
    return title.empty() ? ReportJson(nullptr) : ReportJson(title);
}

std::string cell(const HeadlessAnalysis &analysis, Field field)
{
    // A blank label is shown as "-", the same mark used for figures that were never computed.
    const std::string &text = analysis.text(field);
    return text.empty() ? "-" : text;
}

// Why a section is not replayed, or nothing when it is.
std::optional<std::string> notCheckableBecause(const Puzzle &puzzle, const MovesSection *section)
{
    // The checks go from the board to the section, and the first that applies gives the reason, so
    // a board of another game that also carries a problem is reported as "a <game> board".
    if (!puzzle.hasBoard())
        return puzzle.problem.empty() ? "no board" : puzzle.problem;
    if (!puzzle.isSokoban())
        return "a " + puzzle.game + " board";
    if (!puzzle.problem.empty())
        return puzzle.problem;
    // With no section, as for a board without moves, this check is skipped; a section that is not
    // forward gives its own problem text.
    if (section && section->kind != MovesKind::Forward)
        return section->problem;
    return std::nullopt;
}

class SectionChecker
{
public:
    explicit SectionChecker(const CheckOptions &options)
        : m_options(options)
    {}

    SectionReport check(const Item &item)
    {
        const Puzzle &puzzle = item.file->collection.puzzles[item.puzzle];
        const MovesSection *section = item.section ? &puzzle.sections[*item.section] : nullptr;

        SectionReport result;
        result.json = ReportJson::object();
        // Numbers in the JSON are one-based, as in the table.
        result.json["puzzle"] = item.puzzle + 1;
        result.json["puzzle_title"] = titleJson(puzzle.title);
        result.json["entry"] = section ? ReportJson(*item.section + 1) : ReportJson(nullptr);
        result.json["entry_title"] = section ? titleJson(section->title) : ReportJson(nullptr);

        const std::optional<std::string> notCheckable = notCheckableBecause(puzzle, section);
        // A board of another game, or no board at all, is not run through the analysis: its
        // figures would describe a Sokoban level that is not there.
        const bool runsLevel = puzzle.hasBoard() && puzzle.isSokoban();
        // Replaying needs a section and nothing that makes it not checkable; a Sokoban level whose
        // section is not replayed is still analysed with no moves, so its level figures appear.
        const bool replays = section && !notCheckable;
        std::optional<Failure> failure;
        if (runsLevel) {
            HeadlessAnalysis &analysis = fresh();
            analysis.analyse(puzzle.board, replays ? section->moves : std::string(),
                             m_options.freeRule);
            result.json["level"] = levelJson(analysis);
            result.json["solution"] = replays ? solutionJson(analysis) : ReportJson(nullptr);
            // The first cell is the level verdict, and the seven that follow match the remaining
            // figureColumns in order.
            result.cells.push_back(cell(analysis, Field::lblValidMap));
            if (replays) {
                for (Field field :
                     {Field::lblValidSolution, Field::lblSolved, Field::lblMoves, Field::lblPushes,
                      Field::lblInLine, Field::lblChanges, Field::lblSteps})
                    result.cells.push_back(cell(analysis, field));
                // Only a replay yields a failure here; a section that was not replayed gets its
                // Failure below.
                failure = failureOf(analysis);
            }
        } else {
            result.json["level"] = nullptr;
            result.json["solution"] = nullptr;
            result.cells.push_back("-");
        }
        // Pads to the eight figure cells whatever ran: a level without a replay gives one cell
        // plus seven "-", and a missing board gives "-" plus seven more.
        result.cells.resize(8, "-");

        if (!section) {
            result.outcome = Outcome::NoSection;
            result.json["failure"] = nullptr;
            result.cells.push_back(notCheckable ? *notCheckable : "no moves");
            return result;
        }
        if (notCheckable) {
            // A default Failure makes sure a section that was not replayed never counts as valid.
            failure = Failure{};
            result.cells.push_back("not checkable: " + *notCheckable);
        } else if (failure && failure->reason == FailureReason::NotCheckable) {
            result.cells.push_back("not checkable: the level is not valid");
        } else if (failure && failure->position > 0) {
            result.cells.push_back("at " + std::to_string(failure->position) + " ("
                                   + shownLetter(failure->letter)
                                   + "): " + std::string(reasonName(failure->reason)));
        } else if (failure) {
            result.cells.push_back(std::string(reasonName(failure->reason)));
        } else {
            // An empty failure cell marks a valid section; tableRow then trims the two spaces
            // before it.
            result.cells.emplace_back();
        }
        result.json["failure"] = failureJson(failure);
        result.outcome = !failure                                         ? Outcome::Valid
                         : failure->reason == FailureReason::NotCheckable ? Outcome::NotCheckable
                                                                          : Outcome::Failed;
        return result;
    }

private:
    // One analysis for all the sections a thread checks, as one window checks one paste after
    // another; each section has the scripted answers from the first again.
    HeadlessAnalysis &fresh()
    {
        // Rebuilt on every call from the letters: 'y' is yes and any other letter is no, so each
        // section starts again from the first answer.
        std::deque<bool> answers;
        for (char letter : m_options.answers)
            answers.push_back(letter == 'y');
        m_analysis.view.scriptAnswers(std::move(answers), m_options.correctAll);
        return m_analysis;
    }

    // Refers to the caller's options, so the checker must not outlive them.
    const CheckOptions &m_options;
    HeadlessAnalysis m_analysis;
};

std::size_t characters(const std::string &text)
{
    return static_cast<std::size_t>(characterCount(text));
}

// The text cut to a width in characters, "…" marking a cut.
std::string fitted(const std::string &text, std::size_t width)
{
    // A text of more than width characters keeps width-1 of them plus the ellipsis; for example, a
    // 30-character title cut to 24 becomes 23 characters and "…".
    const CharacterStarts starts(text, width + 1);
    if (starts.size() <= width)
        return text;
    return text.substr(0, starts[width - 1]) + "\u2026";
}

std::string padded(const std::string &text, std::size_t width, bool right = false)
{
    // Counting characters rather than bytes lets UTF-8 titles and the ellipsis pad to the same
    // column.
    const std::size_t length = characters(text);
    // A text already at or over the width gets no padding, so an overlong cell pushes the later
    // columns right.
    const std::string pad(length < width ? width - length : 0, ' ');
    return right ? pad + text : text + pad;
}

std::string numbered(std::size_t number, const std::string &title)
{
    // For example, 3 and "Easy" give "3 Easy", while 3 and an empty title give "3".
    return std::to_string(number) + (title.empty() ? "" : " " + title);
}

constexpr std::size_t puzzleWidth = 24;
constexpr std::size_t sectionWidth = 30;

struct Column
{
    const char *caption;
    std::size_t width;
};

// Listed in the order of SectionChecker's cells, and each width is at least its caption's length,
// so the header row is never padded short.
constexpr Column figureColumns[] = {
    {"Level", 5},  {"Solution", 8}, {"Solved", 6},  {"Moves", 6},
    {"Pushes", 6}, {"Linear", 6},   {"Changes", 7}, {"Sessions", 8},
};

std::string tableRow(const std::string &puzzle, const std::string &section,
                     const std::vector<std::string> &cells)
{
    std::string row = padded(fitted(puzzle, puzzleWidth), puzzleWidth) + ' '
                      + padded(fitted(section, sectionWidth), sectionWidth);
    // Index 3, Moves, is the first column that is right-aligned.
    for (std::size_t c = 0; c < std::size(figureColumns); ++c) {
        // Verdicts sit on the left of their column, counts on the right.
        row += ' ' + padded(cells[c], figureColumns[c].width, c >= 3);
    }
    row += "  " + cells.back();
    // Trailing spaces are dropped, so a valid row ends at its last figure.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Formatting a row costs about as much as checking a short solution: it is done on the
// checking threads too.
ItemResult reported(const Item &item, SectionReport report, bool json)
{
    if (json)
        return {report.outcome, dumpJson(report.json)};
    const Puzzle &puzzle = item.file->collection.puzzles[item.puzzle];
    const std::string section
        = item.section ? numbered(*item.section + 1, puzzle.sections[*item.section].title) : "-";
    return {report.outcome,
            tableRow(numbered(item.puzzle + 1, puzzle.title), section, report.cells)};
}

std::vector<ItemResult> checkAll(const std::vector<Item> &items, const CheckOptions &options)
{
    // Slots are allocated up front, and each index is taken by exactly one thread, so threads
    // write to different slots without a lock.
    std::vector<ItemResult> results(items.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        SectionChecker checker(options);
        // The atomic increment hands out every index once; a thread stops at the first index past
        // the end.
        for (std::size_t i = next++; i < items.size(); i = next++)
            results[i] = reported(items[i], checker.check(items[i]), options.json);
    };
    // hardware_concurrency may report 0, so at least one core is assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // There are never more threads than items: jobs 0 on 8 cores with 3 items gives 3 threads,
    // this one and two others; checkCollections only calls this with at least one item.
    const std::size_t threads
        = std::min<std::size_t>(options.jobs != 0 ? options.jobs : cores, items.size());
    {
        // This thread is one of the checking threads.
        std::vector<std::jthread> others;
        for (std::size_t t = 1; t < threads; ++t)
            others.emplace_back(work);
        work();
    } // joins the others
    return results;
}

void writeTable(const std::vector<Item> &items, const std::vector<ItemResult> &results,
                std::ostream &out)
{
    std::vector<std::string> captions;
    for (const Column &column : figureColumns)
        captions.emplace_back(column.caption);
    captions.emplace_back("Failure");

    // Remembers the previous row's file, so a heading is written when the file changes and a blank
    // line separates files.
    const CollectionFile *file = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].file != file) {
            if (file)
                out << '\n';
            file = items[i].file;
            // The header goes through tableRow too, so captions line up with the rows, and its
            // ninth caption, "Failure", is written as the failure cell.
            out << inputName(file->path) << '\n' << tableRow("Puzzle", "Section", captions) << '\n';
        }
        out << results[i].line << '\n';
    }
}

} // namespace

int checkCollections(const std::vector<CollectionFile> &files, const CheckOptions &options,
                     std::ostream &out, std::ostream &err)
{
    // A file that gives nothing, such as an empty file, a program or a text without a board,
    // was named by mistake: a report without it would pass for a check of it.
    bool isAnyFileEmpty = false;
    // An empty file is only reported here; the other files are still checked, and the status is
    // settled at the end.
    for (const CollectionFile &file : files) {
        if (file.collection.kind != FileKind::Empty)
            continue;
        isAnyFileEmpty = true;
        err << "pushtally-check: " << quotedInputName(file.path)
            << " holds no board and no moves: expected a level, a solution or a collection (SOK "
               "or XSB)\n";
    }
    const std::vector<Item> items = itemsOf(files);
    // With no rows at all, for example when every file is empty, nothing goes to out.
    if (items.empty())
        return checkNotRun;
    const std::vector<ItemResult> results = checkAll(items, options);

    std::size_t sections = 0;
    std::size_t valid = 0;
    std::size_t notCheckable = 0;
    for (const ItemResult &result : results) {
        if (result.outcome == Outcome::NoSection)
            continue;
        ++sections;
        valid += result.outcome == Outcome::Valid ? 1 : 0;
        notCheckable += result.outcome == Outcome::NotCheckable ? 1 : 0;
    }

    if (options.json) {
        for (const ItemResult &result : results)
            out << result.line << '\n';
    } else {
        writeTable(items, results, out);
        // For example, 10 sections with 7 valid and 1 not checkable print "10 sections: 7 valid, 2
        // failed, 1 not checkable".
        out << '\n'
            << sections << (sections == 1 ? " section: " : " sections: ") << valid << " valid, "
            << sections - valid - notCheckable << " failed, " << notCheckable << " not checkable\n";
    }
    // An empty file outranks both a pass and a failure.
    if (isAnyFileEmpty)
        return checkNotRun;
    // Only all-valid passes, so sections that are not checkable fail too; files with only boards
    // and no moves give 0 of 0 and pass.
    return valid == sections ? checkPassed : checkFailed;
}
