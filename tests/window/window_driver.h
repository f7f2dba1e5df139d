#pragma once

#include "headless_analysis.h"
#include "long_text_area.h"
#include "pushtally_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <string>

// Acts on the real window as a user does, through the events that the keyboard and the mouse
// send, and compares what it shows with a run of the logic without a window.

template<class Control>
Control *control(const QWidget &window, const char *name)
{
    return window.findChild<Control *>(QString::fromUtf8(name));
}

// Replaces the whole text of an area or box by a paste from the clipboard.
inline void pasteInto(QWidget *area, const std::string &text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
}

// Runs inside the click while the analysis holds the thread, it returns only after the run.
inline void clickAnalyse(const QWidget &window)
{
    QTest::mouseClick(control<QPushButton>(window, "btnAnalyse"), Qt::LeftButton);
}

// The text a field's widget shows.
inline QString shownText(const QWidget &window, Field field)
{
    const QWidget *widget = control<QWidget>(window, fieldName(field).data());
    if (const auto *area = qobject_cast<const LongTextArea *>(widget))
        return area->text();
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return box->text();
    return qobject_cast<const QLabel *>(widget)->text();
}

// The fields in which the window differs from the headless run: what GetText returns must be
// the same text exactly, and the screen must show it.
inline QStringList fieldsDiffering(PushtallyWindow &window, const HeadlessAnalysis &headless)
{
    QStringList differing;
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        const std::string &expected = headless.text(field);
        const QString expectedShown = QString::fromStdString(expected);
        const bool exact = !isTextArea(field) || window.GetText(field) == expected;
        if (!exact || shownText(window, field) != expectedShown)
            differing << QString::fromUtf8(fieldName(field).data());
    }
    return differing;
}
