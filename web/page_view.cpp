#include "web/page_view.h"

#include "core/unicode_text.h"
#include "view/board_picture.h"
#include "view/control_table.h"
#include "view/run_summary.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A screen shows about 60 pictures a second; showing the fields more often shows nothing more.
constexpr double frameMilliseconds = 16.0;
// Painting may take at most a quarter of a replay's time: a picture that took t milliseconds
// waits 3t before the next one.
constexpr double replayShareOfPainting = 3.0;
// An unpaced replay yields this often rather than at every step: a click or a key is still
// handled at once, and a step costs a small fraction of a yield.
constexpr double yieldIntervalMilliseconds = 1.0;
// Between two looks at the clock an unpaced replay runs this many steps, some microseconds.
constexpr std::int32_t stepsBetweenClockReadings = 1024;

std::size_t indexOf(Field field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

// The page's script keeps an object `Module.page` with the controls; these reach it.
// clang-format off
EM_JS(void, pageShowText, (int field, const char *text, std::size_t size, int focus), {
    Module.page.showText(field, Module.utf8Text(text, size), focus);
});
// The area's text with its units [start, length - end) replaced by the given bytes.
EM_JS(void, pageShowChange, (int field, std::size_t sharedStart, std::size_t sharedEnd,
                             const char *replacement, std::size_t size, int focus), {
    Module.page.showChange(field, sharedStart, sharedEnd, Module.utf8Text(replacement, size),
                           focus);
});
// A note on a value label, for its tooltip and its description; empty for none.
EM_JS(void, pageShowNote, (int field, const char *note, std::size_t size), {
    Module.page.showNote(field, Module.utf8Text(note, size));
});
// The squares of the animated board's picture, one Tile a byte, row by row.
EM_JS(void, pageShowTiles, (int rows, int columns, const void *tiles), {
    Module.page.showTiles(rows, columns, HEAPU8.slice(tiles, tiles + rows * columns));
});
EM_JS(void, pageBrowsingEnded, (), {
    Module.page.browsingEnded();
});
EM_JS(void, pageShowReset, (int visible), {
    Module.page.showReset(visible !== 0);
});
// The text of an area as the page keeps it, in memory the caller frees; its size in *size.
EM_JS(char *, pageAreaText, (int field, std::size_t *size), {
    return Module.heapText(Module.page.areaText(field), size);
});
EM_ASYNC_JS(int, pageAsk, (const char *message, std::size_t messageSize, const char *title,
                           std::size_t titleSize), {
    return await Module.page.ask(Module.utf8Text(message, messageSize),
                                 Module.utf8Text(title, titleSize)) ? 1 : 0;
});
// Lets the browser paint and run the handlers that are due, then goes on.
EM_ASYNC_JS(void, pageYield, (), {
    await Module.page.yieldToBrowser();
});
// Goes on once the browser has painted a frame of what the page shows now.
EM_ASYNC_JS(void, pageYieldAfterFrame, (), {
    await Module.page.yieldAfterFrame();
});
// clang-format on

PageView::PageView()
{
    for (const ControlDescription &control : controlTable()) {
        for (int i = 0; i < fieldCount; ++i) {
            if (fieldName(static_cast<Field>(i)) == control.name) {
                m_fields.setText(static_cast<Field>(i), control.caption);
                m_onScreen[static_cast<std::size_t>(i)] = control.caption;
            }
        }
    }
    m_logic.Form_Load();
    finishHandler();
}

void PageView::analyseClicked()
{
    // The first picture waits a frame, as the next ones do: a run that ends sooner shows only
    // its end, and the browser lays out no picture that would not stay on screen.
    m_pumpedAt = emscripten_get_now();
    m_shownAt = m_pumpedAt;
    m_frameInterval = frameMilliseconds;
    // A press while a run holds the thread is ignored by the logic, and leaves its record be.
    const bool isNewRun = m_logic.AnalysisIdle;
    if (isNewRun) {
        dropBrowser();
        m_run = RunInput();
        m_run.freeRule = m_logic.LuRdOption == 0;
        m_isRunRecorded = true;
        m_isRecording = true;
    }
    m_logic.btnAnalyse_Click();
    if (isNewRun)
        m_isRecording = false;
    finishHandler();
}

void PageView::ruleLabelClicked()
{
    // The points of the last run were found under the rule it had.
    dropBrowser();
    m_isRunRecorded = false;
    m_logic.lblLuRdOption_Click();
    finishHandler();
}

void PageView::resetClicked()
{
    m_logic.cmdSlowDown_Click();
    finishHandler();
}

// The edit applies to the text that was on screen: while a replay runs ahead of the screen, the
// user changed what they saw.
std::string PageView::runSummary() const
{
    return ::runSummary(m_fields);
}

void PageView::areaEdited(Field area)
{
    if (area == Field::txtGivenMap || area == Field::txtSolution) {
        dropBrowser();
        m_isRunRecorded = false;
    }
    m_heldByPage.set(indexOf(area));
    m_isOnScreenUnknown.set(indexOf(area));
    // The view's copies of the text before the edit are read no more: a long text's are given
    // back now, for the run that takes the edited one.
    m_onScreen[indexOf(area)] = std::string();
    m_fields.takeText(area, std::string());
    m_behind.reset(indexOf(area));
    m_logic.areaChanged(area);
    finishHandler();
}

bool PageView::startBrowsing()
{
    dropBrowser();
    if (!m_isRunRecorded || !m_logic.AnalysisIdle || m_fields.text(Field::lblValidMap) != "YES")
        return false;
    m_isRunRecorded = false;
    m_browser.emplace(std::move(m_run));
    m_runEndBoard = m_fields.text(Field::txtSolutionControl);
    m_runEndSolution = m_fields.text(Field::txtSolution);
    return true;
}

void PageView::browseTo(std::int64_t point)
{
    m_browser->goTo(point);
    const HeadlessAnalysis &analysis = m_browser->analysis();
    m_fields.setText(Field::txtSolutionControl, analysis.text(Field::txtSolutionControl));
    m_pointSplit.show(*m_browser);
    m_fields.setDeferred(Field::txtSolution, m_pointSplit);
    m_behind.set(indexOf(Field::txtSolutionControl));
    m_behind.set(indexOf(Field::txtSolution));
    m_isPointShown = true;
    // Read now, while the browser that builds it stands.
    showFields();
}

void PageView::dropBrowser()
{
    if (!m_browser)
        return;
    if (m_isPointShown) {
        // An area edited meanwhile takes the page's text after this.
        m_fields.setText(Field::txtSolutionControl, m_runEndBoard);
        m_fields.setText(Field::txtSolution, m_runEndSolution);
        m_behind.set(indexOf(Field::txtSolutionControl));
        m_behind.set(indexOf(Field::txtSolution));
        m_isPointShown = false;
    }
    m_runEndBoard = std::string();
    m_runEndSolution = std::string();
    m_browser.reset();
    pageBrowsingEnded();
}

void PageView::finishHandler()
{
    writePendingFields();
    showFields();
}

void PageView::showFields()
{
    // The level's first error changes only where its error count is written or blanked.
    if (m_behind.test(indexOf(Field::lblErrors))) {
        const std::string note = mapErrorNote(m_logic.FirstMapError);
        pageShowNote(static_cast<int>(Field::lblErrors), note.data(), note.size());
    }
    for (int i = 0; i < fieldCount; ++i) {
        if (m_behind.test(static_cast<std::size_t>(i)))
            showField(static_cast<Field>(i));
    }
    m_behind.reset();
}

void PageView::showField(Field field)
{
    const std::string &text = m_fields.text(field);
    std::string &onScreen = m_onScreen[indexOf(field)];
    const bool isOnScreenKnown = !m_isOnScreenUnknown.test(indexOf(field));
    if (text == onScreen && isOnScreenKnown)
        return;
    // A new text shows from its top, unless part of it is to be kept in sight, such as the
    // boundary between the letters done and those still to do.
    const std::size_t focus = m_fields.focus(field);
    const int focusUnits
        = focus > text.size()
              ? -1
              : static_cast<int>(utf16Length(std::string_view(text).substr(0, focus)));
    // An area's text changes in a small part at a time, such as the cut between the letters
    // done and those to do, and the page's decoding and copying of megabytes would hold it for
    // a tenth of a second or more: only the changed part goes.
    const auto change
        = isTextArea(field) && isOnScreenKnown ? textChange(onScreen, text) : std::nullopt;
    if (change) {
        pageShowChange(static_cast<int>(field), change->sharedStartUnits, change->sharedEndUnits,
                       change->replacement.data(), change->replacement.size(), focusUnits);
    } else {
        pageShowText(static_cast<int>(field), text.data(), text.size(), focusUnits);
    }
    // The picture is drawn from the squares of the board as shown, once a picture of the
    // replay, as the text board is.
    if (field == Field::txtSolutionControl) {
        const BoardTiles tiles = boardTiles(text);
        pageShowTiles(tiles.rows, tiles.columns, tiles.tiles.data());
    }
    onScreen = text;
    m_isOnScreenUnknown.reset(indexOf(field));
}

void PageView::SetCaption(Field label, std::string_view text)
{
    m_fields.setText(label, text);
    m_behind.set(indexOf(label));
}

void PageView::SetCount(Field label, std::int32_t value)
{
    m_fields.setCount(label, value);
    m_behind.set(indexOf(label));
}

std::string PageView::GetText(Field area)
{
    if (m_heldByPage.test(indexOf(area))) {
        std::size_t size = 0;
        char *text = pageAreaText(static_cast<int>(area), &size);
        takeText(area, std::string_view(text, size));
        std::free(text);
    }
    if (m_isRecording && area == Field::txtGivenMap)
        m_run.level = m_fields.text(area);
    if (m_isRecording && area == Field::txtSolution)
        m_run.solution = m_fields.text(area);
    return m_fields.text(area);
}

void PageView::takeText(Field area, std::string_view text)
{
    m_onScreen[indexOf(area)].assign(text);
    m_fields.setText(area, text);
    m_heldByPage.reset(indexOf(area));
    m_isOnScreenUnknown.reset(indexOf(area));
}

void PageView::SetText(Field area, std::string_view text)
{
    m_fields.setText(area, text);
    m_behind.set(indexOf(area));
    m_heldByPage.reset(indexOf(area));
    m_logic.areaChanged(area);
}

void PageView::SetText(Field area, const DeferredText &text)
{
    m_fields.setDeferred(area, text);
    m_behind.set(indexOf(area));
    m_heldByPage.reset(indexOf(area));
    m_logic.areaChanged(area);
}

void PageView::SetResetVisible(bool visible)
{
    pageShowReset(visible ? 1 : 0);
}

std::int16_t PageView::AskYesNo(std::string_view message, std::string_view title)
{
    showFields();
    const bool yes = pageAsk(message.data(), message.size(), title.data(), title.size()) != 0;
    if (m_isRecording)
        m_run.answers.push_back(yes);
    return yes ? answerYes : answerNo;
}

std::int32_t PageView::StepsPerPump() const
{
    return stepsBetweenClockReadings;
}

void PageView::PumpEvents()
{
    // A paced replay yields at every step and shows it, as it waits between steps anyway.
    const bool isPaced = m_logic.SlowDown != 0;
    const double now = emscripten_get_now();
    if (!isPaced && now - m_pumpedAt < yieldIntervalMilliseconds)
        return;
    writePendingFields();
    const bool isFrameDue = isPaced || now - m_shownAt >= m_frameInterval;
    if (isFrameDue)
        showFields();
    // A paced step is painted before its delay begins, however long the browser takes to paint:
    // the person slowed the replay down to see each step.
    if (isPaced)
        pageYieldAfterFrame();
    else
        pageYield();
    m_pumpedAt = emscripten_get_now();
    if (isFrameDue) {
        // The browser lays out and paints the new texts while the replay yields, so the next
        // picture waits in proportion to what this one cost.
        m_frameInterval = std::max(frameMilliseconds, replayShareOfPainting * (m_pumpedAt - now));
        m_shownAt = m_pumpedAt;
    }
}
