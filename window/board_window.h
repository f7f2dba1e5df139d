#pragma once

#include "headless/solution_browser.h"

#include <QWidget>

#include <optional>
#include <string>

class BoardPictureWidget;
class MoveBrowser;
class QLabel;

// The "Board" window: the animated board as a picture, following it live during a replay, and
// after a run of a playable level the browser of its solution, the picture then showing the
// browser's point. The main window keeps it and opens and closes it.
class BoardWindow : public QWidget
{
    Q_OBJECT
public:
    explicit BoardWindow(QWidget *parent = nullptr);

    // The animated board as the main window shows it now; drawn whenever no run is browsed.
    void followBoard(const std::string &boardText);
    // The run whose solution the browser steps through. Stepping needs the run replayed once
    // more, which waits until the window is open.
    void offerRun(RunInput run);
    // The browsed run is the last no more: the picture follows the animated board again.
    void dropRun();

    BoardPictureWidget *picture() const { return m_picture; }
    MoveBrowser *browser() const { return m_browser; }

signals:
    void shownChanged(bool isShown);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void browseOfferedRun();
    void showBrowsing(bool isBrowsing);

    BoardPictureWidget *m_picture = nullptr;
    MoveBrowser *m_browser = nullptr;
    QLabel *m_noRun = nullptr;
    std::string m_liveBoard;
    std::optional<RunInput> m_offeredRun;
};
