#include "core/unicode_text.h"
#include "tests/support/levels.h"
#include "tests/window/window_driver.h"
#include "window/file_opener.h"
#include "window/pushtally_window.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <fstream>
#include <functional>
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

// A text as Windows Notepad saves "Unicode": FF FE, then UTF-16 little-endian; or big-endian
// after FE FF.
QByteArray utf16File(const QString &text, bool isBigEndian)
{
    QByteArray bytes = isBigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar unit : text) {
        const auto high = static_cast<char>(unit.row());
        const auto low = static_cast<char>(unit.cell());
        bytes += isBigEndian ? high : low;
        bytes += isBigEndian ? low : high;
    }
    return bytes;
}

// Hands the chooser to `act` once it is up, then presses its "Open". Any other dialog in its
// place, such as the opener refusing the file, fails the test with that dialog's text instead
// of being searched for lists and a button it does not have.
void answerChooser(ModalAnswerer &modals, std::function<void(QWidget *)> act)
{
    modals.expect([act = std::move(act)](QWidget *dialog) {
        const auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY2(dialog->objectName() == QLatin1String("dlgCollection"),
                 qPrintable("not the chooser: " + (box ? box->text() : dialog->windowTitle())));
        act(dialog);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open),
                          Qt::LeftButton);
    });
}

// Picks a puzzle and a section in the chooser once it is up, then presses "Open".
void chooseWhenAsked(ModalAnswerer &modals, int puzzle, int section, QStringList &seenSections)
{
    answerChooser(modals, [puzzle, section, &seenSections](QWidget *dialog) {
        auto *puzzles = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"));
        auto *sections = dialog->findChild<QTreeWidget *>(QStringLiteral("lstSections"));
        puzzles->setCurrentItem(puzzles->topLevelItem(puzzle));
        for (int i = 0; i < sections->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = sections->topLevelItem(i);
            seenSections << item->text(1) + ((item->flags() & Qt::ItemIsEnabled) ? "" : " (off)");
        }
        if (section >= 0)
            sections->setCurrentItem(sections->topLevelItem(section));
    });
}

// The puzzles the chooser lists, as "number title", and whether each can be chosen.
QStringList listedPuzzles(const QWidget *dialog)
{
    const auto *puzzles = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"));
    QStringList listed;
    for (int i = 0; i < puzzles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = puzzles->topLevelItem(i);
        if (!item->isHidden())
            listed << item->text(0) + " " + item->text(1)
                          + ((item->flags() & Qt::ItemIsEnabled) ? "" : " (off)");
    }
    return listed;
}

QString currentPuzzle(const QWidget *dialog)
{
    const auto *item
        = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"))->currentItem();
    return item ? item->text(1) : QString();
}

// The fields a user compares: every result and what the two input areas hold.
QStringList shownFields(PushtallyWindow &window)
{
    QStringList fields;
    for (int i = 0; i < fieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        fields << QString::fromUtf8(fieldName(field).data()) + "="
                      + QString::fromStdString(window.GetText(field));
    }
    return fields;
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
        m_modals = std::make_unique<ModalAnswerer>();
    }
    void cleanup()
    {
        const QStringList unexpected = m_modals->unexpected();
        const bool answeredAll = !m_modals->isWaiting();
        m_modals.reset();
        m_window.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected: " + unexpected.join(" | ")));
        QVERIFY2(answeredAll, "an expected dialog never came");
    }

    void plainFilesGoInAsTheirTextPasted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isLevel");
        // A reader of collections would take the empty lines for the ends of boards, and drop
        // the first; the level reader counts the leading one as a row.
        QTest::newRow("level with empty lines, CR LF CR LF between rows")
            << QByteArray("\r\n#######\r\n\r\n#@$ . #\r\n\r\n#     #\r\n\r\n# $ . #\r\n"
                          "\r\n#######\r\n")
            << true;
        QTest::newRow("level with lone CR, no last line break")
            << QByteArray("#####\r#@$.#\r\r#####") << true;
        // Decoded, this would be "RRdlldRR", which solves the level.
        QTest::newRow("solution with CR LF inside") << QByteArray("RRdl\r\nldRR") << false;
        QTest::newRow("solution on several lines") << QByteArray("\nRR\ndl\n\nldRR\n\n") << false;
    }

    // A plain file gives its text exactly, and the window judges it as the same text pasted.
    void plainFilesGoInAsTheirTextPasted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isLevel);
        const QString path = write("plain.txt", bytes.toStdString());
        auto *opener = m_window->findChild<FileOpener *>();
        QSignalSpy levels(opener, &FileOpener::levelOpened);
        QSignalSpy solutions(opener, &FileOpener::solutionOpened);
        const char *other = isLevel ? "txtSolution" : "txtGivenMap";
        pasteInto(control<QPlainTextEdit>(*m_window, other),
                  isLevel ? "RRdlldRR" : crlfLines(levelE));

        m_window->openFile(path);
        const QSignalSpy &given = isLevel ? levels : solutions;
        QCOMPARE(given.size(), 1);
        QCOMPARE(given.front().front().toString(), QString::fromLatin1(bytes));
        QCOMPARE((isLevel ? solutions : levels).size(), 0);
        clickAnalyse(*m_window);
        const QStringList opened = shownFields(*m_window);

        pasteInto(control<QPlainTextEdit>(*m_window, isLevel ? "txtGivenMap" : "txtSolution"),
                  bytes.toStdString());
        clickAnalyse(*m_window);
        QCOMPARE(opened, shownFields(*m_window));
    }

    void utf16FilesGoInAsTheirUtf8Twins_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<bool>("isLevel");
        const QString level
            = QStringLiteral("#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######\r\n");
        QTest::newRow("level, little-endian") << utf16File(level, false) << level << true;
        QTest::newRow("solution, big-endian")
            << utf16File("RRdl\r\nldRR", true) << QStringLiteral("RRdl\r\nldRR") << false;
    }

    // A file saved as UTF-16 goes into its area as the same text saved as UTF-8, and the window
    // gives the same figures.
    void utf16FilesGoInAsTheirUtf8Twins()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, twin);
        QFETCH(bool, isLevel);
        const Field area = isLevel ? Field::txtGivenMap : Field::txtSolution;
        pasteInto(control<QPlainTextEdit>(*m_window, isLevel ? "txtSolution" : "txtGivenMap"),
                  isLevel ? "RRdlldRR" : crlfLines(levelE));
        m_window->openFile(write("unicode.txt", bytes.toStdString()));
        QCOMPARE(QString::fromStdString(m_window->GetText(area)), twin);
        clickAnalyse(*m_window);
        const QStringList opened = shownFields(*m_window);

        m_window->openFile(write("utf8.txt", twin.toStdString()));
        clickAnalyse(*m_window);
        QCOMPARE(opened, shownFields(*m_window));
    }

    void levelWithStrayBytesGoesInAsTheCheckerReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a Latin-1 byte")
            << QByteArray("#######\r\n#@$ . #\r\n#  \xE9  #\r\n# $ . #\r\n#######\r\n");
        QTest::newRow("a byte order mark")
            << QByteArray("\xEF\xBB\xBF#######\r\n#@$ . #\r\n#     #\r\n# $ . #\r\n#######\r\n");
    }

    // A byte that is not UTF-8, or a byte order mark, in a level is no sign of a collection: the
    // file goes into the area as the checker reads it, the byte as U+FFFD, the mark as the first
    // character and every line break kept, and the window gives the checker's figures.
    void levelWithStrayBytesGoesInAsTheCheckerReadsIt()
    {
        QFETCH(QByteArray, bytes);
        const std::string text = bytes.toStdString();
        const QString path = write("stray.xsb", text);
        pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "RRdlldRR");
        m_window->openFile(path);
        // No chooser came: the answerer fails the test on any dialog it was not told of.
        QCOMPARE(m_window->GetText(Field::txtGivenMap), validUtf8(text));
        QCOMPARE(m_window->GetText(Field::txtSolution), std::string("RRdlldRR"));

        clickAnalyse(*m_window);
        HeadlessAnalysis checker;
        checker.analyse(validUtf8(text), "RRdlldRR");
        QCOMPARE(fieldsDiffering(*m_window, checker), QStringList());
        QCOMPARE(shownText(*m_window, Field::lblErrors), QStringLiteral("1"));
    }

    void collectionFeaturesGoThroughTheChooser_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("solution");
        const QString kept = QStringLiteral("uu");
        QTest::newRow("titled level") << QByteArray("Small one\n\n#####\n#@$.#\n#####\n")
                                      << QStringList{"1 Small one"} << "#####|#@$.#|#####" << kept;
        QTest::newRow("other spellings and counts")
            << QByteArray("5#\n#p$-.-#\n5#\n") << QStringList{"1 (no title)"}
            << "#####|#@$ . #|#####" << kept;
        QTest::newRow("titled level saved as UTF-16")
            << utf16File(QStringLiteral("\u00c9t\u00e9\r\n\r\n#####\r\n#@$.#\r\n#####\r\n"), false)
            << QStringList{QStringLiteral("1 \u00c9t\u00e9")} << "#####|#@$.#|#####" << kept;
        QTest::newRow("counts in a solution")
            << QByteArray("2(lr)\nR\n") << QStringList{"1 (no title)"} << QString() << "lrlrR";
        // A game's file of several collections, parted by lines holding a NUL.
        const char nulSeparated[] = "Test\n#####\n#@$.#\n#####\n\0\n#######\n#@ $ .#\n#######\n";
        QTest::newRow("boards parted by a line of a NUL")
            << QByteArray(nulSeparated, sizeof nulSeparated - 1)
            << QStringList{"1 Test", "2 (no title)"} << "#####|#@$.#|#####" << QString();
    }

    // What the chooser gives is what the areas then hold and the analysis judges.
    void collectionFeaturesGoThroughTheChooser()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, listed);
        QFETCH(QString, level);
        QFETCH(QString, solution);
        const QString path = write("file.sok", bytes.toStdString());
        pasteInto(control<QPlainTextEdit>(*m_window, "txtGivenMap"), "#@#");
        pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "uu");
        QStringList seen;
        answerChooser(*m_modals, [&seen](QWidget *dialog) { seen = listedPuzzles(dialog); });
        m_window->openFile(path);

        QCOMPARE(seen, listed);
        const auto lines = [](const std::string &text) {
            return QString::fromStdString(text).split(QRegularExpression("[\r\n]+"),
                                                      Qt::SkipEmptyParts);
        };
        QCOMPARE(lines(m_window->GetText(Field::txtGivenMap)),
                 level.isEmpty() ? QStringList{"#@#"} : level.split('|'));
        QCOMPARE(m_window->GetText(Field::txtSolution), solution.toStdString());
    }

    void chooserFiltersAndFindsByTitle()
    {
        const QString path = write("set.sok", "One\n\n#####\n#@$.#\n#####\n\n"
                                              "Two\n\n#####\n#@$.#\n#####\n\n"
                                              "Twelve\n\n#####\n#@$.#\n#####\n\n"
                                              "Hex\n\n#####\n#@$.#\n#####\nGame: Hexoban\n");
        QStringList seen;
        answerChooser(*m_modals, [&seen](QWidget *dialog) {
            auto *filter = dialog->findChild<QLineEdit *>(QStringLiteral("txtFilter"));
            auto *puzzles = dialog->findChild<QTreeWidget *>(QStringLiteral("lstPuzzles"));
            QCOMPARE(dialog->focusWidget(), filter);
            seen << listedPuzzles(dialog).join(", ") + " / " + currentPuzzle(dialog);
            for (const char *typed : {"tw", "3", "x", ""}) {
                filter->setText(QString::fromUtf8(typed));
                seen << listedPuzzles(dialog).join(", ") + " / " + currentPuzzle(dialog);
            }
            // Type-ahead goes by the title, not by the number in the first column.
            puzzles->setFocus();
            QTest::keyClicks(puzzles, "tw");
            seen << currentPuzzle(dialog);
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(puzzles, "t");
            seen << currentPuzzle(dialog);
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
            QTest::keyClicks(puzzles, "h");
            seen << currentPuzzle(dialog);
        });
        m_window->openFile(path);
        QCOMPARE(seen, QStringList({"1 One, 2 Two, 3 Twelve, 4 Hex (Hexoban) (off) / One",
                                    "2 Two, 3 Twelve / Two", "3 Twelve / Twelve",
                                    "4 Hex (Hexoban) (off) / ",
                                    "1 One, 2 Two, 3 Twelve, 4 Hex (Hexoban) (off) / One", "Two",
                                    "Twelve", "Twelve"}));
        QCOMPARE(m_window->GetText(Field::txtSolution), std::string());
    }

    void refusalOpensCentredOnTheWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n");
        // A program whose bytes hold lines of board symbols and of move letters.
        QTest::newRow("program") << QByteArray("\x7F"
                                               "ELF\x02\x01\x01\0\0\0\n"
                                               "#####\n#@$.#\n#####\n\nRRll\n\0\x01\x02",
                                               29);
    }

    // A file with nothing to open is refused, in a message box over the window, wherever the
    // window stands, and the window goes on holding what it held.
    void refusalOpensCentredOnTheWindow()
    {
        QFETCH(QByteArray, bytes);
        const QString path = write("refused.sok", bytes.toStdString());
        m_window->move(2, 10);
        QTRY_COMPARE(m_window->pos(), QPoint(2, 10));
        QString message;
        QPoint centre;
        m_modals->expect([&message, &centre](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            message = box->text();
            centre = box->frameGeometry().center();
            // Placed by the program, so that a window manager keeps it there.
            QVERIFY(box->testAttribute(Qt::WA_Moved));
            box->accept();
        });
        m_window->openFile(path);
        QCOMPARE(message, "Cannot open 'refused.sok': it holds no level, solution or collection.");
        QVERIFY2((centre - m_window->frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box at %1,%2, window at %3,%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(m_window->frameGeometry().center().x())
                                .arg(m_window->frameGeometry().center().y())));
        QCOMPARE(shownTitle(), QStringLiteral("Pushtally"));
    }

    // A file named on the command line is opened once the window is on the screen, where it
    // was placed: before, the window would stand at the screen's corner, and its dialogs too.
    void fileNamedAtStartOpensOverThePlacedWindow()
    {
        const QString path = write("empty.txt", "\r\n\r\n");
        PushtallyWindow window;
        window.openFileOnceShown(path);
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());

        QPoint centre;
        m_modals->expect([&centre](QWidget *dialog) {
            centre = dialog->frameGeometry().center();
            qobject_cast<QDialog *>(dialog)->accept();
        });
        // The offscreen screen is just larger than the window.
        window.move(6, 20);
        window.show();
        QTRY_VERIFY(!m_modals->isWaiting());
        QCOMPARE(window.pos(), QPoint(6, 20));
        QVERIFY2((centre - window.frameGeometry().center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box at %1,%2").arg(centre.x()).arg(centre.y())));
    }

    // The title names the file last opened and the puzzle chosen from it, and shows when the
    // texts were edited since; what the program writes into them is no edit.
    void titleNamesWhatWasOpened()
    {
        const QString level = write("level.xsb", "#####\r\n#@$.#\r\n#####\r\n");
        const QString solution = write("moves.lurd", "R\r\n");
        const QString set = write("set.sok", collectionText);
        const QString untitled = write("untitled.sok", "5#\n#@$.#\n5#\n\n5#\n#$@.#\n5#\n");
        QStringList titles{shownTitle()};
        m_window->openFile(level);
        titles << shownTitle();
        QCOMPARE(m_window->windowFilePath(), QFileInfo(level).absoluteFilePath());
        m_window->openFile(solution);
        clickAnalyse(*m_window);
        QCOMPARE(shownText(*m_window, Field::lblSolved), QStringLiteral("YES"));
        titles << shownTitle();
        QTest::keyClick(control<QWidget>(*m_window, "txtSolution"), Qt::Key_L);
        titles << shownTitle();

        QStringList seenSections;
        chooseWhenAsked(*m_modals, 0, 1, seenSections);
        m_window->openFile(set);
        titles << shownTitle();
        chooseWhenAsked(*m_modals, 1, -1, seenSections);
        m_window->openFile(untitled);
        titles << shownTitle();
        QCOMPARE(titles, QStringList({"Pushtally", "level.xsb", "moves.lurd", "moves.lurd*",
                                      "set.sok: Level E", "untitled.sok: puzzle 2"}));
    }

    void collectionFillsBothAreasAsAPasteWould()
    {
        const QString path = write("set.sok", collectionText);
        // A finished analysis: opening a file must blank it, as an edit does.
        pasteInto(control<QPlainTextEdit>(*m_window, "txtGivenMap"), crlfLines(oneBoxLevel));
        pasteInto(control<QPlainTextEdit>(*m_window, "txtSolution"), "R");
        clickAnalyse(*m_window);
        QCOMPARE(shownText(*m_window, Field::lblValidSolution), QStringLiteral("YES"));

        QStringList seenSections;
        chooseWhenAsked(*m_modals, 0, 1, seenSections);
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
        chooseWhenAsked(*m_modals, 1, -1, seenSections);
        m_window->openFile(path);
        QCOMPARE(seenSections, QStringList());
        QCOMPARE(shownText(*m_window, Field::txtGivenMap),
                 QStringLiteral("#####\r\n#@$.#\r\n#####"));
        QCOMPARE(shownText(*m_window, Field::txtSolution), QString());
    }

    // A level file replaces the level and keeps the solution; a solution file the reverse.
    // Wherever a file is dropped, it goes to the area its content calls for.
    void droppedFilesFillTheirArea()
    {
        const QString level = write("level.xsb", "#####\r\n#@$.#\r\n#####\r\n");
        const QString solution = write("moves.lurd", "lrlr\nR\n");
        drop(level, control<QPlainTextEdit>(*m_window, "txtSolution")->viewport());
        QTRY_COMPARE(shownText(*m_window, Field::txtGivenMap),
                     QStringLiteral("#####\r\n#@$.#\r\n#####\r\n"));
        drop(solution, m_window.get());
        QTRY_COMPARE(shownText(*m_window, Field::txtSolution), QStringLiteral("lrlr\nR\n"));
        QCOMPARE(shownText(*m_window, Field::txtGivenMap),
                 QStringLiteral("#####\r\n#@$.#\r\n#####\r\n"));
    }

private:
    // The title as the window system is given it, the change mark placed or dropped.
    QString shownTitle() const { return m_window->windowHandle()->title(); }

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
    std::unique_ptr<ModalAnswerer> m_modals;
};

QTEST_MAIN(FileOpeningTest)
#include "file_opening_test.moc"
