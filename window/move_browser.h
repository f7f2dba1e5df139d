#pragma once

#include "headless/solution_browser.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class CountLabel;
class LongTextArea;
class PointSlider;
class QLabel;

// Steps through the solution of the last run, from its start to the last letter it replayed:
// the point's slider and its text, the counts at the point and the whole solution split there,
// which follows the point as soon as the events that came with it are handled.
// At every point those are what an analysis of the solution's first letters shows, with the
// run's rule and answers, while the main window goes on showing the run's own report.
class MoveBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit MoveBrowser(QWidget *parent = nullptr);
    ~MoveBrowser() override;

    // Replays the run once more for its pushes and stands at the last letter it replayed.
    void browse(RunInput run);
    void drop();
    bool isBrowsing() const { return m_browser != nullptr; }

    // Goes to a point, clamped to the run's letters, as the slider does.
    void goTo(int point);
    int point() const;
    // The text board at the point.
    const std::string &board() const;

signals:
    // The point changed: its board and counts are shown.
    void pointShown();

private:
    void showPoint(int point);
    void showSplit();

    std::unique_ptr<SolutionBrowser> m_browser;
    PointSlider *m_slider = nullptr;
    QLabel *m_pointText = nullptr;
    std::array<CountLabel *, 6> m_counts{};
    LongTextArea *m_split = nullptr;
    bool m_isSplitDue = false; // the split solution shows an earlier point
};
