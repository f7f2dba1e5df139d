#pragma once

#include "collection.h"

#include <QDialog>

#include <cstddef>
#include <optional>

class QTreeWidget;

// The puzzle and the moves section a user picked from a collection; no section for a puzzle
// that has none.
struct CollectionChoice
{
    std::size_t puzzle = 0;
    std::optional<std::size_t> section;
};

// Lists a collection's puzzles (title, size, number of moves sections) and, for the chosen
// puzzle, its sections. Boards of other games and sections that cannot be checked are listed,
// greyed, so that the list matches the file, but cannot be chosen.
class CollectionChooser : public QDialog
{
    Q_OBJECT
public:
    CollectionChooser(const Collection &collection, const QString &fileName, QWidget *parent);

    // The choice once the dialog was accepted.
    CollectionChoice choice() const;

private:
    void showSections();
    void updateOpenButton();

    const Collection &m_collection;
    QTreeWidget *m_puzzles = nullptr;
    QTreeWidget *m_sections = nullptr;
    QWidget *m_openButton = nullptr;
};
