#include "pushtally_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PushtallyWindow window;
    window.show();
    return QApplication::exec();
}
