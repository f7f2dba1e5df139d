#include "pushtally_window.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PushtallyWindow window;
    window.show();
    // "pushtally FILE", as a desktop entry's "Exec=pushtally %f" runs it: the file opens once
    // the window is on screen, so that a collection's chooser has it as its parent.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        const QString path = arguments.at(1);
        QTimer::singleShot(0, &window, [&window, path] { window.openFile(path); });
    }
    return QApplication::exec();
}
