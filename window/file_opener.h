#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct OpenedTexts;
class QAction;
class QWidget;

// Opens level, solution and collection files: "Open..." (its action, Ctrl+O), a file dropped
// onto the window or any of its controls, and the program's argument. A plain level or
// solution file (only what a paste of one may hold) is given whole, as it stands; a file with
// a collection's features first asks which puzzle and which of its solutions, and gives the
// board and the letters that will be judged. What is given is for the window to paste.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    // `window` owns the opener, parents its dialogs and takes the drops; nothing is opened
    // while `isIdle` says no, as a replay then holds the texts.
    FileOpener(QWidget *window, std::function<bool()> isIdle);

    // "Open...", with its shortcut: in the window, so that the shortcut works anywhere in it,
    // and for menus to show.
    QAction *openAction() const { return m_openAction; }

    // Reports a file that cannot be opened in a message box naming it.
    void open(const QString &path);
    void chooseAndOpen();

signals:
    void levelOpened(const QString &text);
    void solutionOpened(const QString &text);
    // After the texts: the file they came from, and the puzzle chosen from it when the file
    // holds several or the puzzle has a title ("Level 3", "puzzle 2"), else empty.
    void opened(const QString &path, const QString &puzzle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emitOpened(const OpenedTexts &texts);
    void refuse(const QString &message);

    QWidget *m_window;
    std::function<bool()> m_isIdle;
    QAction *m_openAction;
    QString m_folder; // where the last file came from, for the next "Open..."
};
