#pragma once

#include <QObject>
#include <QString>

#include <string>

class PushtallyWindow;
enum class Field;

// Opens level, solution and collection files in the window: "Open..." (Ctrl+O), a file dropped
// onto the window or any of its controls, and the program's argument. A level goes into
// "Level", a solution into the solution area, and a collection first asks which puzzle and which
// of its solutions; the texts go in as a paste does, so the window's change handlers run.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    explicit FileOpener(PushtallyWindow *window);

    // Reports a file that cannot be opened in a message box naming it.
    void open(const QString &path);
    void chooseAndOpen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paste(Field area, const std::string &text);
    void refuse(const QString &message);

    PushtallyWindow *m_window;
    QString m_folder; // where the last file came from, for the next "Open..."
};
