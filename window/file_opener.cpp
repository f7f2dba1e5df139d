#include "window/file_opener.h"

#include "files/collection_reader.h"
#include "files/file_error.h"
#include "files/file_opening.h"
#include "files/input_file.h"
#include "window/area_text.h"
#include "window/collection_chooser.h"
#include "window/message_box.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <sstream>

namespace {

std::optional<QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty() || !data->urls().front().isLocalFile())
        return std::nullopt;
    return data->urls().front().toLocalFile();
}

// The title of the chosen puzzle, or its number where the file holds others.
QString puzzleName(const Collection &collection, std::size_t puzzle)
{
    const std::string &title = collection.puzzles.at(puzzle).title;
    if (!title.empty())
        return QString::fromStdString(title);
    if (collection.puzzles.size() > 1)
        return QStringLiteral("puzzle %1").arg(puzzle + 1);
    return {};
}

} // namespace

FileOpener::FileOpener(QWidget *window, std::function<bool()> isIdle)
    : QObject(window)
    , m_window(window)
    , m_isIdle(std::move(isIdle))
    , m_openAction(new QAction(QStringLiteral("Open..."), this))
{
    m_openAction->setObjectName(QStringLiteral("actOpen"));
    m_openAction->setShortcut(QKeySequence::Open);
    m_openAction->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_openAction);
    connect(m_openAction, &QAction::triggered, this, &FileOpener::chooseAndOpen);

    // A file dragged over a text area would otherwise be taken by the area as a text to insert.
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void FileOpener::chooseAndOpen()
{
    if (!m_isIdle())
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
    if (!m_isIdle())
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

    // A plain file is what a paste of it would be, so it is judged as the same text pasted.
    if (const auto plain = plainFileTexts(bytes)) {
        emitOpened(*plain);
        emit opened(path, {});
        return;
    }

    const Collection collection = readCollection(bytes);
    if (collection.kind == FileKind::Empty) {
        refuse(
            QString::fromStdString(nothingToOpenMessage(QFileInfo(path).fileName().toStdString())));
        return;
    }
    // Also a single level or solution: the chooser shows what was read of it, which is what
    // the areas will hold.
    CollectionChooser chooser(collection, QFileInfo(path).fileName(), m_window);
    if (chooser.exec() != QDialog::Accepted)
        return;
    const CollectionChoice choice = chooser.choice();
    emitOpened(chosenTexts(collection, choice.puzzle, choice.section));
    emit opened(path, puzzleName(collection, choice.puzzle));
}

void FileOpener::emitOpened(const OpenedTexts &texts)
{
    if (texts.level)
        emit levelOpened(userText(*texts.level));
    if (texts.solution)
        emit solutionOpened(userText(*texts.solution));
}

void FileOpener::refuse(const QString &message)
{
    MessageBox box(QMessageBox::Warning, QStringLiteral("Open"), message, QMessageBox::Ok,
                   m_window);
    box.exec();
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
