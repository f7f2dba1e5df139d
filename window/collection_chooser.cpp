/*
 * A dialog for picking a puzzle and one of its moves sections from a collection. The constructor
 * adds one row per puzzle in collection order, and rows are only ever hidden, never removed, so a
 * row's index is its puzzle's index; showSections and choice rely on this. Typing in the filter
 * calls filterPuzzles, which hides rows and fixes the current puzzle; a change of current puzzle
 * calls showSections, which refills the section list; both end in updateOpenButton. The dialog
 * holds the collection by reference, so the collection must outlive it.
 */
#include "window/collection_chooser.h"

#include "files/file_opening.h"
#include "window/focus_frame.h"
#include "window/message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace {

QString fromUtf8(const std::string &text)
{
    // fromStdString decodes the bytes as UTF-8.
    return QString::fromStdString(text);
}

QString untitled(const std::string &title)
{
    // An empty title shows a placeholder in the list, but titleRole keeps it empty, so neither the
    // filter nor type-ahead matches the placeholder.
    return title.empty() ? QStringLiteral("(no title)") : fromUtf8(title);
}

constexpr int titleColumn = 1;
// Stored on the title column; the displayed text may carry an extra note in parentheses, so
// searches use this instead.
constexpr int titleRole = Qt::UserRole; // the title as the file gives it, empty for none

bool isChoosable(const QTreeWidgetItem *item)
{
    // A row can be chosen only if it exists, is not hidden by the filter and is enabled; null is
    // never choosable.
    return item && !item->isHidden() && (item->flags() & Qt::ItemIsEnabled);
}

// Type-ahead on the titles: the list's own search looks at the first column, which holds the
// numbers. Letters typed in quick succession make one prefix; the search starts at the current
// item, so that typing the same first letter again goes on to the next title with it.
class TitleList : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString &search) override
    {
        // A pause longer than the platform's keyboard input interval starts a new prefix.
        if (!m_sinceTyped.isValid()
            || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
            m_typed.clear();
        m_sinceTyped.start();
        // Typing the same single letter again does not grow the prefix: "a" then "a" stays "a" and
        // moves on to the next title starting with it.
        const bool isRepeat = m_typed.size() == 1 && m_typed == search;
        if (!isRepeat)
            m_typed += search;
        const int count = topLevelItemCount();
        // With no current row the index is -1, taken as 0; a single letter then starts at row 1,
        // so row 0 is checked last.
        const int current = std::max(0, indexOfTopLevelItem(currentItem()));
        // A longer prefix may still fit the current title; a first or repeated letter moves on.
        const int first = m_typed.size() > 1 ? current : current + 1;
        for (int i = 0; i < count; ++i) {
            // The modulo wraps past the last row to the top, so each row is looked at once,
            // starting from first.
            QTreeWidgetItem *item = topLevelItem((first + i) % count);
            if (isChoosable(item)
                && item->data(titleColumn, titleRole)
                       .toString()
                       .startsWith(m_typed, Qt::CaseInsensitive)) {
                setCurrentItem(item);
                return;
            }
        }
    }

private:
    QString m_typed;
    QElapsedTimer m_sinceTyped;
};

// A list is named for screen readers by what it lists. The style's frame does not change with the
// focus, so a list's frame takes the focus colour while the list has it.
QTreeWidget *makeList(const QStringList &headers, const char *name, const QString &listed,
                      QWidget *parent)
{
    // Only the puzzle list gets title type-ahead; the section list keeps the default search.
    auto *list
        = name == std::string_view("lstPuzzles") ? new TitleList(parent) : new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setAccessibleName(listed);
    // The border is focusLineWidth wide in the palette's mid colour, and takes the focus line
    // colour while the list has the focus.
    list->setStyleSheet(
        QStringLiteral("QTreeView { border: %1px solid palette(mid); }"
                       " QTreeView:focus { border-color: %2; }")
            .arg(focusLineWidth)
            .arg(focusLineColor(list->palette(), QPalette::Base, QPalette::Window).name()));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1, the title, takes the spare width; the other columns fit their contents.
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    return list;
}

void disable(QTreeWidgetItem *item)
{
    // Disabled rows are also made unselectable, and isChoosable rejects them.
    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

} // namespace

CollectionChooser::CollectionChooser(const Collection &collection, const QString &fileName,
                                     QWidget *parent)
    : QDialog(parent)
    , m_collection(collection)
{
    setObjectName(QStringLiteral("dlgCollection"));
    returnFocusOnClose(this);
    setWindowTitle(collection.title.empty()
                       ? fileName
                       : fromUtf8(collection.title) + QStringLiteral(" \u2014 ") + fileName);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("txtFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Title or number"));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    m_puzzles = makeList({"#", "Puzzle", "Size", "Sections"}, "lstPuzzles",
                         QStringLiteral("Puzzles"), this);
    m_sections = makeList({"#", "Section", "Moves"}, "lstSections",
                          QStringLiteral("Solutions and saved games"), this);

    for (std::size_t p = 0; p < collection.puzzles.size(); ++p) {
        const Puzzle &puzzle = collection.puzzles[p];
        const QString block = fromUtf8(puzzleBlock(puzzle));
        // A puzzle without a board shows "-" for its size.
        const QString size = puzzle.hasBoard()
                                 ? QStringLiteral("%1 x %2").arg(puzzle.width).arg(puzzle.rows)
                                 : QStringLiteral("-");
        auto *item = new QTreeWidgetItem(
            m_puzzles, {QString::number(p + 1),
                        untitled(puzzle.title) + (block.isEmpty() ? "" : " (" + block + ")"), size,
                        QString::number(puzzle.sections.size())});
        item->setData(titleColumn, titleRole, fromUtf8(puzzle.title));
        // A puzzle with block text shows it in parentheses after its title and cannot be chosen.
        if (!block.isEmpty())
            disable(item);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    m_openButton = buttons->button(QDialogButtonBox::Open);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_filter, &QLineEdit::textChanged, this, &CollectionChooser::filterPuzzles);
    // Every change of current puzzle refills the section list.
    connect(m_puzzles, &QTreeWidget::currentItemChanged, this, [this] { showSections(); });
    connect(m_sections, &QTreeWidget::currentItemChanged, this, [this] { updateOpenButton(); });
    // A double-click opens only what the Open button would, in either list.
    connect(m_puzzles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_openButton->isEnabled())
            accept();
    });
    connect(m_sections, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_openButton->isEnabled())
            accept();
    });

    auto *layout = new QVBoxLayout(this);
    auto *puzzlesCaption = new QLabel(QStringLiteral("&Puzzles:"), this);
    // The Alt+P mnemonic puts the focus in the filter box, which stands for the puzzle list.
    puzzlesCaption->setBuddy(m_filter);
    layout->addWidget(puzzlesCaption);
    layout->addWidget(m_filter);
    layout->addWidget(m_puzzles, 3);
    auto *sectionsCaption = new QLabel(QStringLiteral("Solutions and saved games:"), this);
    sectionsCaption->setBuddy(m_sections);
    layout->addWidget(sectionsCaption);
    layout->addWidget(m_sections, 2);
    layout->addWidget(buttons);
    resize(560, 480);

    // An empty filter matches every row and makes the first choosable puzzle current, which in
    // turn fills the section list.
    filterPuzzles({});
    m_filter->setFocus();
}

void CollectionChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, so the dialog is centred only when the
    // program itself shows it.
    if (!event->spontaneous())
        centreOnParentWindow(this);
}

// The arrow and page keys in the filter box move through the puzzles it leaves, so that a
// puzzle is found and chosen from the keyboard without leaving the box.
bool CollectionChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
            || key == Qt::Key_PageDown) {
            // Returning true keeps the line edit from handling the key as well, so Up and Down
            // move only the list.
            QApplication::sendEvent(m_puzzles, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CollectionChooser::filterPuzzles(const QString &filter)
{
    const QString wanted = filter.trimmed();
    QTreeWidgetItem *firstChoosable = nullptr;
    for (int i = 0; i < m_puzzles->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_puzzles->topLevelItem(i);
        // The number must start with the text, case-sensitively, while the title may hold it
        // anywhere, in any case: "1" matches rows 1 and 10 to 19, "ox" matches "Box". An empty
        // filter matches all.
        const bool matches = item->text(0).startsWith(wanted)
                             || item->data(titleColumn, titleRole)
                                    .toString()
                                    .contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!matches);
        if (!firstChoosable && isChoosable(item))
            firstChoosable = item;
    }
    // A new current puzzle shows its sections; the sections chosen of one that stays, stay.
    if (!isChoosable(m_puzzles->currentItem()))
        m_puzzles->setCurrentItem(firstChoosable);
    // Called here too because a kept current row emits no change, so showSections does not run.
    updateOpenButton();
}

void CollectionChooser::showSections()
{
    m_sections->clear();
    QTreeWidgetItem *current = m_puzzles->currentItem();
    if (current) {
        // The row's index is the puzzle's index, since rows are added in collection order and
        // never removed.
        const Puzzle &puzzle
            = m_collection
                  .puzzles[static_cast<std::size_t>(m_puzzles->indexOfTopLevelItem(current))];
        for (std::size_t s = 0; s < puzzle.sections.size(); ++s) {
            const MovesSection &section = puzzle.sections[s];
            auto *item
                = new QTreeWidgetItem(m_sections, {QString::number(s + 1), untitled(section.title),
                                                   fromUtf8(sectionNote(section))});
            // Only Forward sections can be chosen; the others stay listed, greyed, so the list
            // matches the file.
            if (section.kind != MovesKind::Forward)
                disable(item);
        }
        // The first choosable section becomes current; with none, there is no current section and
        // the puzzle opens alone.
        for (int i = 0; i < m_sections->topLevelItemCount(); ++i) {
            if (isChoosable(m_sections->topLevelItem(i))) {
                m_sections->setCurrentItem(m_sections->topLevelItem(i));
                break;
            }
        }
    }
    updateOpenButton();
}

// A puzzle opens with one of its sections, or alone when none of them can be checked.
void CollectionChooser::updateOpenButton()
{
    bool hasChoosableSection = false;
    for (int i = 0; i < m_sections->topLevelItemCount(); ++i)
        hasChoosableSection = hasChoosableSection || isChoosable(m_sections->topLevelItem(i));
    // Open needs a choosable puzzle, and, if any section can be chosen, a choosable current
    // section.
    m_openButton->setEnabled(isChoosable(m_puzzles->currentItem())
                             && (!hasChoosableSection || isChoosable(m_sections->currentItem())));
}

CollectionChoice CollectionChooser::choice() const
{
    CollectionChoice result;
    // With no current row this gives puzzle 0; while Open is enabled, a choosable puzzle is always
    // current.
    result.puzzle = static_cast<std::size_t>(
        std::max(0, m_puzzles->indexOfTopLevelItem(m_puzzles->currentItem())));
    // A section is reported only for a choosable current row; otherwise it stays empty.
    if (isChoosable(m_sections->currentItem()))
        result.section
            = static_cast<std::size_t>(m_sections->indexOfTopLevelItem(m_sections->currentItem()));
    return result;
}
