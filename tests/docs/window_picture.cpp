#include "tests/window/window_driver.h"
#include "window/pushtally_window.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStyle>
#include <QTest>

#include <cstdio>
#include <string>

// Draws the real window after an analysis, for the pictures in the README and the guide:
// window_picture LEVEL_FILE SOLUTION_FILE PICTURE.png
//
// The picture must come out the same on every machine that has the fonts the caller's font
// configuration names, so nothing is left to the desktop: the style, its own palette, the
// application's font and a caret that does not blink (a blinking one is drawn or not depending
// on the moment of the grab).

namespace {

std::string fileText(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: window_picture LEVEL_FILE SOLUTION_FILE PICTURE.png\n", stderr);
        return 2;
    }
    const std::string level = fileText(argv[1]);
    const std::string solution = fileText(argv[2]);
    if (level.empty() || solution.empty()) {
        std::fputs("window_picture: cannot read the level or the solution\n", stderr);
        return 2;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    QApplication::setCursorFlashTime(0);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Pushtally"));

    PushtallyWindow window;
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("window_picture: the window did not become active\n", stderr);
        return 1;
    }
    pasteInto(control<QWidget>(window, "txtGivenMap"), level);
    pasteInto(control<QWidget>(window, "txtSolution"), solution);
    clickAnalyse(window);
    // Whatever the run left to draw is drawn before the grab.
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fputs("window_picture: cannot write the picture\n", stderr);
        return 1;
    }
    return 0;
}
