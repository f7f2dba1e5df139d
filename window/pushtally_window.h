#pragma once

#include "core/pushtally.h"
#include "headless/solution_browser.h"
#include "view/analysis_view.h"
#include "view/field_values.h"

#include <QElapsedTimer>
#include <QWidget>

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string>

class BoardWindow;
class FileOpener;
class LongTextArea;
class QAction;
class QPushButton;
class QScrollArea;
class RunStatus;

// The main window: every control of the layout, the bindings of their events to the logic, and
// the display surface the logic runs against.
//
// A replay writes its fields after every step, far more often than a screen can show them, and
// refilling a long wrapped text costs milliseconds. So the fields' texts live here, exact, and
// reach their widgets at most once a frame while a run pumps events, and at once before a
// question is asked and after every handler that the window ran.
class PushtallyWindow : public QWidget, public AnalysisView
{
    Q_OBJECT
public:
    explicit PushtallyWindow(QWidget *parent = nullptr);
    ~PushtallyWindow() override;

    // The logic behind the window, for tests and benchmarks that check its state.
    const Pushtally &logic() const { return m_logic; }

    // Opens a level, solution or collection file as "Open..." does.
    void openFile(const QString &path);
    // Opens it once the window is on the screen, so that a question or a refusal about it
    // opens over the window: for a file named on the command line.
    void openFileOnceShown(const QString &path);
    // The "Board" window, open or closed, which the window keeps while the program runs.
    BoardWindow *boardWindow() const { return m_boardWindow.get(); }

    void SetCaption(Field label, std::string_view text) override;
    void SetCount(Field label, std::int32_t value) override;
    std::string GetText(Field area) override;
    void SetText(Field area, std::string_view text) override;
    void SetText(Field area, const DeferredText &text) override;
    void SetResetVisible(bool visible) override;
    std::int16_t AskYesNo(std::string_view message, std::string_view title) override;
    void PumpEvents() override;
    std::int32_t StepsPerPump() const override;

protected:
    // Closing during a run stops the run and closes the window once the run has returned.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void nameByCaptions();
    void bindEvents();
    void fitScreen();
    void offerInMenu(LongTextArea *area, QAction *action);
    void buildBoardWindow();
    void analyse();
    void openContextMenu(LongTextArea *area);
    void focusBeforeReset();
    void showOpened(const QString &path, const QString &puzzle);
    void paste(Field area, const QString &text);
    // The text a file put into the level or the solution area, or the program wrote there since.
    struct OpenedText
    {
        std::string text;
        bool isEdited = false;    // the user's edits leave another text in the area
        bool isRewritten = false; // the program wrote the area since the last edit
    };

    void adoptEdit(Field area);
    void markEdit(OpenedText &opened, std::string before, const std::string &after);
    // Only the two input areas have a change handler.
    void finishHandler();
    void showFields();
    void showField(Field field);
    qsizetype positionInSight(Field area) const;
    QString hiddenFailure() const;

    Pushtally m_logic{*this};
    // The layout at its own size; the window shows it with scroll bars when it is smaller.
    QScrollArea *m_scroller = nullptr;
    QWidget *m_layout = nullptr;
    RunStatus *m_runStatus = nullptr;
    std::array<QWidget *, fieldCount> m_widgets{};
    FieldValues m_fields;
    std::bitset<fieldCount> m_behind; // fields whose widget may not show m_fields yet
    // What each widget was last given or the user typed: a text that has not changed is not
    // given again, so a refresh keeps the user's scroll position and costs nothing.
    std::array<std::string, fieldCount> m_onScreen;
    QPushButton *m_resetButton = nullptr;
    QElapsedTimer m_sinceShown;  // since the replay last painted its fields
    qint64 m_frameInterval = 0;  // milliseconds between two pictures of a replay
    QElapsedTimer m_sincePumped; // since the replay last handed over to the event loop
    bool m_isShowing = false;    // the window is writing its widgets, not the user
    bool m_closeAfterRun = false;
    std::array<OpenedText, 2> m_openedTexts; // the level and the solution, for the title's mark
    FileOpener *m_fileOpener = nullptr;
    QString m_fileToOpen; // named before the window was on the screen
    // A window of its own, with no parent, so that Tab goes round its controls only.
    std::unique_ptr<BoardWindow> m_boardWindow;
    // What the last run was given, its answers as they were given, while neither the level nor
    // the solution has been edited since "Analyse".
    std::optional<RunInput> m_runInput;
};
