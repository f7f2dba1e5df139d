#include "collection_chooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString untitled(const std::string &title)
{
    return title.empty() ? QStringLiteral("(no title)") : fromUtf8(title);
}

QTreeWidget *makeList(const QStringList &headers, const char *name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromUtf8(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    return list;
}

// Why a puzzle cannot be opened in the window; empty when it can.
QString puzzleBlock(const Puzzle &puzzle)
{
    if (!puzzle.hasBoard())
        return QStringLiteral("no board");
    if (!puzzle.isSokoban())
        return fromUtf8(puzzle.game);
    return {};
}

QString sectionNote(const MovesSection &section)
{
    switch (section.kind) {
    case MovesKind::Forward:
        return QString::number(section.moves.size());
    case MovesKind::Reverse:
        return QStringLiteral("reverse mode");
    case MovesKind::MultiPusher:
        return QStringLiteral("several sokobans");
    case MovesKind::Unreadable:
        return fromUtf8(section.problem);
    }
    return {};
}

bool isChoosable(const QTreeWidgetItem *item)
{
    return item && (item->flags() & Qt::ItemIsEnabled);
}

void disable(QTreeWidgetItem *item)
{
    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
}

} // namespace

CollectionChooser::CollectionChooser(const Collection &collection, const QString &fileName,
                                     QWidget *parent)
    : QDialog(parent)
    , m_collection(collection)
{
    setObjectName(QStringLiteral("dlgCollection"));
    setWindowTitle(collection.title.empty() ? fileName
                                            : fromUtf8(collection.title) + " - " + fileName);
    m_puzzles = makeList({"#", "Puzzle", "Size", "Sections"}, "lstPuzzles", this);
    m_sections = makeList({"#", "Section", "Moves"}, "lstSections", this);

    for (std::size_t p = 0; p < collection.puzzles.size(); ++p) {
        const Puzzle &puzzle = collection.puzzles[p];
        const QString block = puzzleBlock(puzzle);
        const QString size = puzzle.hasBoard()
                                 ? QStringLiteral("%1 x %2").arg(puzzle.width).arg(puzzle.rows)
                                 : QStringLiteral("-");
        auto *item = new QTreeWidgetItem(
            m_puzzles, {QString::number(p + 1),
                        untitled(puzzle.title) + (block.isEmpty() ? "" : " (" + block + ")"), size,
                        QString::number(puzzle.sections.size())});
        if (!block.isEmpty())
            disable(item);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    m_openButton = buttons->button(QDialogButtonBox::Open);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_puzzles, &QTreeWidget::currentItemChanged, this, [this] { showSections(); });
    connect(m_sections, &QTreeWidget::currentItemChanged, this, [this] { updateOpenButton(); });
    connect(m_puzzles, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_openButton->isEnabled())
            accept();
    });
    connect(m_sections, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_openButton->isEnabled())
            accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Puzzles:"), this));
    layout->addWidget(m_puzzles, 3);
    layout->addWidget(new QLabel(QStringLiteral("Solutions and saved games:"), this));
    layout->addWidget(m_sections, 2);
    layout->addWidget(buttons);
    resize(560, 480);

    for (int i = 0; i < m_puzzles->topLevelItemCount(); ++i) {
        if (isChoosable(m_puzzles->topLevelItem(i))) {
            m_puzzles->setCurrentItem(m_puzzles->topLevelItem(i));
            break;
        }
    }
    showSections();
}

void CollectionChooser::showSections()
{
    m_sections->clear();
    QTreeWidgetItem *current = m_puzzles->currentItem();
    if (current) {
        const Puzzle &puzzle
            = m_collection
                  .puzzles[static_cast<std::size_t>(m_puzzles->indexOfTopLevelItem(current))];
        for (std::size_t s = 0; s < puzzle.sections.size(); ++s) {
            const MovesSection &section = puzzle.sections[s];
            auto *item
                = new QTreeWidgetItem(m_sections, {QString::number(s + 1), untitled(section.title),
                                                   sectionNote(section)});
            if (section.kind != MovesKind::Forward)
                disable(item);
        }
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
    m_openButton->setEnabled(isChoosable(m_puzzles->currentItem())
                             && (!hasChoosableSection || isChoosable(m_sections->currentItem())));
}

CollectionChoice CollectionChooser::choice() const
{
    CollectionChoice result;
    result.puzzle = static_cast<std::size_t>(
        std::max(0, m_puzzles->indexOfTopLevelItem(m_puzzles->currentItem())));
    if (isChoosable(m_sections->currentItem()))
        result.section
            = static_cast<std::size_t>(m_sections->indexOfTopLevelItem(m_sections->currentItem()));
    return result;
}
