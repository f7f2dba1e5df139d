#pragma once

#include "files/collection.h"

#include <QDialog>

#include <cstddef>
#include <optional>

class QLineEdit;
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
// greyed, so that the list matches the file, but cannot be chosen. Moves that come before any
// board can be chosen alone, for the level the window holds.
//
// A filter box above the puzzles keeps those whose title holds what is typed, or whose number
// starts with it; typing in the list of puzzles goes to the next title that starts with it.
class CollectionChooser : public QDialog
{
    Q_OBJECT
public:
    CollectionChooser(const Collection &collection, const QString &fileName, QWidget *parent);

    // The choice once the dialog was accepted.
    CollectionChoice choice() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filterPuzzles(const QString &filter);
    void showSections();
    void updateOpenButton();

    const Collection &m_collection;
    QLineEdit *m_filter = nullptr;
    QTreeWidget *m_puzzles = nullptr;
    QTreeWidget *m_sections = nullptr;
    QWidget *m_openButton = nullptr;
};
