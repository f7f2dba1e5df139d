#pragma once

#include "headless/headless_analysis.h"
#include "window/area_text.h"
#include "window/long_text_area.h"
#include "window/pushtally_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <utility>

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
    QGuiApplication::clipboard()->setText(userText(text));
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
        // As the window holds it: QString::fromStdString would drop a leading byte order mark.
        const QString expectedShown = userText(expected);
        const bool exact = !isTextArea(field) || window.GetText(field) == expected;
        if (!exact || shownText(window, field) != expectedShown)
            differing << QString::fromUtf8(fieldName(field).data());
    }
    return differing;
}

// Answers the modal dialogs that a test expects, in order, and every other one with No or Cancel,
// noting it: a question asked once more than the test expected then fails the test rather than
// leaving it waiting for a click. An answer that fails before it closes its dialog is noted,
// and the dialog closed, alike. Modal dialogs run their own event loop, inside which the
// answerer looks for them every millisecond.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        m_poll.setInterval(1);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { look(); });
        m_poll.start();
    }

    // The next modal dialog goes to `answer`, which must close it.
    void expect(std::function<void(QWidget *)> answer) { m_expected.push_back(std::move(answer)); }
    // A dialog that the test shows and closes itself.
    void leaveAlone(QWidget *dialog) { m_leftAlone = dialog; }
    bool isWaiting() const { return !m_expected.empty(); }
    // The texts of the dialogs that no one expected or that their answer left open.
    const QStringList &unexpected() const { return m_unexpected; }
    QStringList takeUnexpected() { return std::exchange(m_unexpected, {}); }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == m_leftAlone)
            return;
        const QPointer<QWidget> isAlive(modal);
        auto *box = qobject_cast<QMessageBox *>(modal);
        const QString text = box ? box->text() : modal->windowTitle();
        if (!m_expected.empty()) {
            const auto answer = std::move(m_expected.front());
            m_expected.pop_front();
            answer(modal);
            if (!isAlive || !modal->isVisible())
                return;
            m_unexpected << QStringLiteral("left open: ") + text;
        } else {
            m_unexpected << text;
        }
        if (box && box->button(QMessageBox::No))
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        else if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_poll;
    std::deque<std::function<void(QWidget *)>> m_expected;
    QStringList m_unexpected;
    QPointer<QWidget> m_leftAlone;
};
