// The module's entry points for the page's script and for the conformance run under Node.js.
// Texts come in as UTF-8 bytes with their size and go out as NUL-terminated UTF-8 (JSON, which
// writes every control character escaped), valid until the next call that returns one.

#include "cli/level_check.h"
#include "files/collection_reader.h"
#include "files/file_opening.h"
#include "files/file_text.h"
#include "web/page_json.h"
#include "web/page_view.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::unique_ptr<PageView> page;
// A browser over texts given straight, without the page: what the page's browser would show of
// them, for the conformance run under Node.js.
std::optional<SolutionBrowser> givenBrowser;
std::optional<Collection> openedCollection; // the collection the page's chooser shows
std::string answer;                         // the text last returned

const char *keep(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

Field field(int number)
{
    return static_cast<Field>(number);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char *pushtally_controls()
{
    return keep(controlsJson());
}

// Builds the view and runs the start-up; the page's controls stand by then.
EMSCRIPTEN_KEEPALIVE void pushtally_start()
{
    page = std::make_unique<PageView>();
}

// Yields to the browser while it replays: the script calls it as an asynchronous function.
EMSCRIPTEN_KEEPALIVE void pushtally_analyse()
{
    page->analyseClicked();
}

EMSCRIPTEN_KEEPALIVE void pushtally_switch_rule()
{
    page->ruleLabelClicked();
}

EMSCRIPTEN_KEEPALIVE void pushtally_reset()
{
    page->resetClicked();
}

EMSCRIPTEN_KEEPALIVE void pushtally_edited(int area)
{
    page->areaEdited(field(area));
}

// Whether the page holds an edit of the area that the view has not taken yet.
EMSCRIPTEN_KEEPALIVE int pushtally_is_held(int area)
{
    return page->isHeldByPage(field(area)) ? 1 : 0;
}

// The text of an area that the page holds, handed over before a run that will read it.
EMSCRIPTEN_KEEPALIVE void pushtally_take_text(int area, const char *bytes, std::size_t size)
{
    page->takeText(field(area), std::string_view(bytes, size));
}

EMSCRIPTEN_KEEPALIVE int pushtally_is_idle()
{
    return page->isIdle() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char *pushtally_run_summary()
{
    return keep(page->runSummary());
}

// The move browser over the run that has just ended, standing at its last point, with the page's
// fields left as the run left them: pushtally_browse_to's JSON, or null where the run cannot be
// browsed.
EMSCRIPTEN_KEEPALIVE const char *pushtally_browse_start()
{
    if (!page->startBrowsing())
        return keep("null");
    SolutionBrowser &browser = *page->browser();
    browser.goTo(browser.lastPoint());
    return keep(pointJson(browser));
}

// Shows the point of the solution, clamped to those of the run, in the animated board and the
// solution's area, and gives it as JSON (see pointJson).
EMSCRIPTEN_KEEPALIVE const char *pushtally_browse_to(double point)
{
    page->browseTo(static_cast<std::int64_t>(point));
    return keep(pointJson(*page->browser()));
}

// A browser of these texts, rule and answers (the letters y and n), as the page's would be after
// a run on them that the person answered so: its JSON at point 0.
EMSCRIPTEN_KEEPALIVE const char *pushtally_given_browser(const char *level, std::size_t levelSize,
                                                         const char *solution,
                                                         std::size_t solutionSize, int freeRule,
                                                         const char *answers)
{
    RunInput run{
        std::string(level, levelSize), std::string(solution, solutionSize), freeRule != 0, {}};
    for (const char *letter = answers; *letter != '\0'; ++letter)
        run.answers.push_back(*letter == 'y');
    givenBrowser.emplace(std::move(run));
    return keep(pointJson(*givenBrowser));
}

EMSCRIPTEN_KEEPALIVE const char *pushtally_given_browser_to(double point)
{
    givenBrowser->goTo(static_cast<std::int64_t>(point));
    return keep(pointJson(*givenBrowser));
}

// A file's bytes, decoded here as the checker decodes a file: {"level": ..., "solution": ...} for
// a plain file, which goes into its area as it stands; {"collection": listing} for any other,
// kept for pushtally_choose; {} for a file that holds no level, solution or collection.
EMSCRIPTEN_KEEPALIVE const char *pushtally_open(const char *bytes, std::size_t size)
{
    std::string decoded;
    const std::string_view file = fileText(std::string_view(bytes, size), decoded);
    openedCollection.reset();
    if (const auto plain = plainFileTexts(file))
        return keep(openedJson(*plain));
    Collection collection = readCollection(file);
    if (collection.kind == FileKind::Empty)
        return keep("{}");
    const std::string listing = collectionJson(collection);
    openedCollection = std::move(collection);
    return keep("{\"collection\":" + listing + "}");
}

// The message that refuses a file that pushtally_open found nothing in, as the window words it.
EMSCRIPTEN_KEEPALIVE const char *pushtally_refusal(const char *fileName)
{
    return keep(nothingToOpenMessage(fileName));
}

// The texts of a puzzle of the opened collection and one of its sections, or none (-1).
EMSCRIPTEN_KEEPALIVE const char *pushtally_choose(int puzzle, int section)
{
    return keep(openedJson(chosenTexts(
        *openedCollection, static_cast<std::size_t>(puzzle),
        section < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(section)))));
}

// What `pushtally-check --json` does with a level file and a solution file of these bytes:
// answers are the letters of --answers, or "ALL" for --correct. Returns the exit status; the
// report is pushtally_report()'s.
EMSCRIPTEN_KEEPALIVE int pushtally_check(const char *level, std::size_t levelSize,
                                         const char *solution, std::size_t solutionSize,
                                         int freeRule, const char *answers)
{
    CheckOptions options;
    options.freeRule = freeRule != 0;
    options.json = true;
    if (std::string_view(answers) == "ALL")
        options.correctAll = true;
    else
        options.answers = answers;
    std::ostringstream report;
    const int status
        = checkLevelAndSolution(fileText(std::string(level, levelSize)),
                                fileText(std::string(solution, solutionSize)), options, report);
    answer = report.str();
    return status;
}

EMSCRIPTEN_KEEPALIVE const char *pushtally_report()
{
    return answer.c_str();
}
}
