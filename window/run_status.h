#pragma once

#include <QWidget>

class FieldValues;

// What an analysis came to, in one sentence, for those who do not see the figures: "Solution
// valid, 8 moves, 4 pushes", "Level not valid, 1 error". Screen readers see it as the window's
// status bar, named by the sentence, and are told of it once, when an analysis ends, not at each
// step of a replay. It takes a pixel of room and draws nothing.
class RunStatus : public QWidget
{
    Q_OBJECT
public:
    explicit RunStatus(QWidget *parent = nullptr);

    // Names the status by `summary` and alerts assistive technologies to it.
    void announce(const QString &summary);
    // The last summary announced; empty before the first.
    const QString &summary() const { return m_summary; }

private:
    QString m_summary;
};

// The sentence for the results that `fields` hold after a run.
QString runSummary(const FieldValues &fields);
