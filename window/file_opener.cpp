#include "file_opener.h"

#include "collection_chooser.h"
#include "collection_reader.h"
#include "file_error.h"
#include "input_file.h"
#include "long_text_area.h"
#include "pushtally_window.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>

#include <optional>
#include <sstream>

namespace {

std::optional<QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().front().isLocalFile())
        return std::nullopt;
    return data->urls().front().toLocalFile();
}

QString notCheckable(const Puzzle &puzzle)
{
    if (!puzzle.isSokoban())
        return QStringLiteral("it is a %1 board, not a Sokoban level")
            .arg(QString::fromStdString(puzzle.game));
    return {};
}

QString cannotOpen(const QString &path, const QString &reason)
{
    return QStringLiteral("cannot open '%1': %2").arg(path, reason);
}

} // namespace

FileOpener::FileOpener(PushtallyWindow *window)
    : QObject(window)
    , m_window(window)
{
    auto *shortcut = new QShortcut(QKeySequence::Open, window);
    connect(shortcut, &QShortcut::activated, this, &FileOpener::chooseAndOpen);

    // A file dragged over a text area would otherwise be taken by the area as a text to insert.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FileOpener::chooseAndOpen()
{
    if (!m_window->logic().AnalysisIdle)
        return;
    const QString path = QFileDialog::getOpenFileName(
        m_window, QStringLiteral("Open a level, a solution or a collection"), m_folder,
        QStringLiteral("Sokoban files (*.sok *.xsb *.txt *.lurd *.sol);;All files (*)"));
    if (!path.isEmpty())
        open(path);
}

void FileOpener::open(const QString &path)
{
    // Opening while a replay holds the thread would change the texts under the running analysis.
    if (!m_window->logic().AnalysisIdle)
        return;
    m_folder = QFileInfo(path).absolutePath();
    std::string bytes;
    try {
        std::istringstream noStandardInput;
        bytes = readInput(QFile::encodeName(path).toStdString(), noStandardInput);
    } catch (const FileError &error) {
        refuse(QString::fromStdString(error.what()));
        return;
    }

    const Collection collection = readCollection(bytes);
    switch (collection.kind) {
    case FileKind::Empty:
        refuse(cannotOpen(path, QStringLiteral("it holds no level and no solution")));
        return;
    case FileKind::Level: {
        const Puzzle &puzzle = collection.puzzles.front();
        if (const QString reason = notCheckable(puzzle); !reason.isEmpty()) {
            refuse(cannotOpen(path, reason));
            return;
        }
        paste(Field::txtGivenMap, puzzle.board);
        return;
    }
    case FileKind::Solution: {
        const MovesSection &section = collection.puzzles.front().sections.front();
        if (section.kind != MovesKind::Forward) {
            refuse(cannotOpen(path, QString::fromStdString(section.problem)));
            return;
        }
        paste(Field::txtSolution, section.moves);
        return;
    }
    case FileKind::Collection:
        break;
    }

    CollectionChooser chooser(collection, QFileInfo(path).fileName(), m_window);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const CollectionChoice choice = chooser.choice();
    const Puzzle &puzzle = collection.puzzles.at(choice.puzzle);
    paste(Field::txtGivenMap, puzzle.board);
    paste(Field::txtSolution, choice.section ? puzzle.sections.at(*choice.section).moves : "");
}

// Selecting everything and inserting the text is what a paste over the whole area does: one
// step the user can undo, and the area's change signal, which the window handles as an edit.
void FileOpener::paste(Field area, const std::string &text)
{
    auto *edit = m_window->findChild<LongTextArea *>(QString::fromUtf8(fieldName(area).data()));
    edit->selectAll();
    edit->pasteText(QString::fromStdString(text));
}

void FileOpener::refuse(const QString &message)
{
    QMessageBox::warning(m_window, QStringLiteral("Open"), message);
}

bool FileOpener::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedFile(drag->mimeData()))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const auto path = droppedFile(drop->mimeData());
        if (!path)
            break;
        drop->acceptProposedAction();
        // The drag source waits for the drop to return; the chooser must not run inside it.
        QTimer::singleShot(0, this, [this, file = *path] { open(file); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
