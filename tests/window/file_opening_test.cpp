#include "levels.h"
#include "pushtally_window.h"
#include "window_driver.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <fstream>
#include <memory>

// Opening files in the real window: what "Open..." and a drop put into the two areas, and that
// the window takes it as the user's edit.

namespace {

const char *const collectionText = "Level E\n"
                                   "\n"
                                   "#######\n"
                                   "#p$-.-#\n"
                                   "#5-#\n"
                                   "#-$-.-#\n"
                                   "#######\n"
                                   "\n"
                                   "Reverse\n"
                                   "[]u\n"
                                   "\n"
                                   "Solution 8/4\n"
                                   "2R dl\n"
                                   "ld2R\n"
                                   "\n"
                                   "Second\n"
                                   "\n"
                                   "#####\n"
                                   "#@$.#\n"
                                   "#####\n";

const QString levelELines = QStringLiteral("#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######");

// Picks a puzzle and a section in the chooser once it is up, then presses "Open".
void chooseWhenAsked(QWidget *window, int puzzle, int section, QStringList &seenSections)
{
    auto *poll = new QTimer(window);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, puzzle, section, &seenSections] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        auto *puzzles = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"));
        auto *sections = dialog->findChild<QTreeWidget *>(QStringLiteral("lstSections"));
        puzzles->setCurrentItem(puzzles->topLevelItem(puzzle));
        for (int i = 0; i < sections->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = sections->topLevelItem(i);
            seenSections << item->text(1) + ((item->flags() & Qt::ItemIsEnabled) ? "" : " (off)");
        }
        if (section >= 0)
            sections->setCurrentItem(sections->topLevelItem(section));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    poll->start();
}

} // namespace

class FileOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_window = std::make_unique<PushtallyWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void collectionFillsBothAreasAsAPasteWould()
    {
        const QString path = write("set.sok", collectionText);
        // A finished analysis: opening a file must blank it, as an edit does.
        pasteInto(control<QPlainTextEdit>(*m_window, "txtGivenMap"), crlfLines(oneBoxLevel));
        pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "R");
        clickAnalyse(*m_window);
        QCOMPARE(shownText(*m_window, Field::lblValidSolution), QStringLiteral("YES"));

        QStringList seenSections;
        chooseWhenAsked(m_window.get(), 0, 1, seenSections);
        m_window->openFile(path);

        QCOMPARE(seenSections, QStringList({"Reverse (off)", "Solution 8/4"}));
        QCOMPARE(shownText(*m_window, Field::txtGivenMap), levelELines);
        QCOMPARE(shownText(*m_window, Field::txtSolution), QStringLiteral("RRdlldRR"));
        QCOMPARE(shownText(*m_window, Field::lblValidSolution), QString());
        QCOMPARE(m_window->logic().AnalysisCleared, true);

        clickAnalyse(*m_window);
        QCOMPARE(shownText(*m_window, Field::lblValidSolution), QStringLiteral("YES"));
        QCOMPARE(shownText(*m_window, Field::lblMoves), QStringLiteral("8"));
    }

    void puzzleWithoutSectionsEmptiesTheSolution()
    {
        const QString path = write("set.sok", collectionText);
        pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "uu");
        QStringList seenSections;
        chooseWhenAsked(m_window.get(), 1, -1, seenSections);
        m_window->openFile(path);
        QCOMPARE(seenSections, QStringList());
        QCOMPARE(shownText(*m_window, Field::txtGivenMap),
                 QStringLiteral("#####\r\n#@$.#\r\n#####"));
        QCOMPARE(shownText(*m_window, Field::txtSolution), QString());
    }

    // A level file replaces the level and keeps the solution; a solution file the reverse.
    void droppedFilesFillTheirArea()
    {
        const QString level = write("level.xsb", "Title\n\n5#\r\n#@$.#\r\n5#\r\n");
        const QString solution = write("moves.lurd", "\xEF\xBB\xBF"
                                                     "2(lr)\nR\n");
        drop(level, control<QPlainTextEdit>(*m_window, "txtSolution")->viewport());
        QTRY_COMPARE(shownText(*m_window, Field::txtGivenMap),
                     QStringLiteral("#####\r\n#@$.#\r\n#####"));
        drop(solution, m_window.get());
        QTRY_COMPARE(shownText(*m_window, Field::txtSolution), QStringLiteral("lrlrR"));
        QCOMPARE(shownText(*m_window, Field::txtGivenMap),
                 QStringLiteral("#####\r\n#@$.#\r\n#####"));
    }

private:
    QString write(const char *name, const std::string &text)
    {
        const QString path = m_folder.filePath(QString::fromUtf8(name));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }

    static void drop(const QString &path, QWidget *target)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(5, 5);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QVERIFY(dropped.isAccepted());
    }

    QTemporaryDir m_folder;
    std::unique_ptr<PushtallyWindow> m_window;
};

QTEST_MAIN(FileOpeningTest)
#include "file_opening_test.moc"
