#pragma once

#include "core/pushtally.h"
#include "headless/solution_browser.h"
#include "view/analysis_view.h"
#include "view/field_values.h"
#include "web/point_split.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>

// The page's display surface: the logic runs against it as against the window, and the page's
// script reports the user's actions to it.
//
// The fields' texts live here, exact, and reach the page's controls at most once a frame while
// a replay runs, at every step of a paced one, and at once before a question and after every
// handler. What the user types into a text area lives in the page, which keeps it exact (a
// browser's text area turns every CR into LF); the view takes it when the logic reads it.
//
// A replay yields to the browser in PumpEvents, so that the page paints and handles clicks and
// edits between steps; those handlers come back into this view while the replay waits.
class PageView : public AnalysisView
{
public:
    PageView();
    PageView(const PageView &) = delete;
    PageView &operator=(const PageView &) = delete;

    // The user's actions; each runs its handler to its end. "Analyse" yields to the browser
    // while it replays.
    void analyseClicked();
    void ruleLabelClicked();
    void resetClicked();
    // The user changed the text of a text area or of the slow-down box; the page holds it.
    void areaEdited(Field area);

    // The page holds an edit of the area: the view takes its text when the logic reads it, or
    // earlier from takeText, which the page calls with it before a run.
    bool isHeldByPage(Field area) const
    {
        return m_heldByPage.test(static_cast<std::size_t>(area));
    }
    void takeText(Field area, std::string_view text);

    // No run is under way: the texts may be replaced by opening a file.
    bool isIdle() const { return m_logic.AnalysisIdle; }
    // What the last run came to, in one sentence, as the window tells screen readers.
    std::string runSummary() const;

    // The move browser over the last run, built from what the run was given once it has ended:
    // false, and none, when the level could not be played or the texts or the rule changed
    // meanwhile. An edit of the level or the solution, a switch of the rule and the next run
    // drop it, and the page is told.
    bool startBrowsing();
    SolutionBrowser *browser() { return m_browser ? &*m_browser : nullptr; }
    // Shows the browser's point in the animated board and the solution's area; the run's
    // report stays as it was.
    void browseTo(std::int64_t point);

    void SetCaption(Field label, std::string_view text) override;
    void SetCount(Field label, std::int32_t value) override;
    std::string GetText(Field area) override;
    void SetText(Field area, std::string_view text) override;
    void SetText(Field area, const DeferredText &text) override;
    void SetResetVisible(bool visible) override;
    std::int16_t AskYesNo(std::string_view message, std::string_view title) override;
    void PumpEvents() override;
    std::int32_t StepsPerPump() const override;

private:
    void dropBrowser();
    void finishHandler();
    void showFields();
    void showField(Field field);

    Pushtally m_logic{*this};
    FieldValues m_fields;
    std::bitset<fieldCount> m_behind;     // fields whose control may not show m_fields yet
    std::bitset<fieldCount> m_heldByPage; // edited in the page since this view last took them
    // What each control was last given: a text that has not changed is not given again, so a
    // refresh keeps the user's scroll position and costs nothing. Unknown for an area edited
    // since then, until the view takes its text.
    std::array<std::string, fieldCount> m_onScreen;
    std::bitset<fieldCount> m_isOnScreenUnknown;
    double m_shownAt = 0.0;       // when a replay last showed its fields, in milliseconds
    double m_frameInterval = 0.0; // milliseconds between two pictures of a replay
    double m_pumpedAt = 0.0;      // when the replay last yielded to the browser

    // What the run under way or the last one was given, recorded as the logic reads it.
    RunInput m_run;
    bool m_isRunRecorded = false; // m_run is the whole input of the last run, unchanged since
    bool m_isRecording = false;
    std::optional<SolutionBrowser> m_browser;
    PointSplit m_pointSplit;
    // What the board and the solution's area showed when the run ended, which a point shown in
    // them replaces until browsing ends: the next run and a link read the run's texts, not a
    // point's.
    std::string m_runEndBoard;
    std::string m_runEndSolution;
    bool m_isPointShown = false;
};
