#pragma once

#include <QWidget>

// What an analysis came to, in one sentence (runSummary), for those who do not see the figures.
// Screen readers see it as the window's status bar, named by the sentence, and are told of it
// once, when an analysis ends, not at each step of a replay. It takes a pixel of room and draws
// nothing.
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
