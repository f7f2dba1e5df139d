#include "window/pushtally_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

namespace {

void describe(QCoreApplication &app, QCommandLineParser &parser)
{
    app.setApplicationName(QStringLiteral("pushtally"));
    app.setApplicationVersion(QStringLiteral(PUSHTALLY_VERSION));
    parser.setApplicationDescription(
        QStringLiteral("Checks a Sokoban solution against its level in a window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A level, solution or collection file to open, as \"Open...\" does."),
        QStringLiteral("[FILE]"));
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and the version are answered without a display: the window's application needs one
    // from its start, and takes the toolkit's own options out of the arguments as it starts.
    {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        describe(app, parser);
        parser.parse(QCoreApplication::arguments());
        if (parser.isSet(QStringLiteral("help")))
            parser.showHelp();
        if (parser.isSet(QStringLiteral("version")))
            parser.showVersion();
    }

    QApplication app(argc, argv);
    QCommandLineParser parser;
    describe(app, parser);
    parser.process(app);
    if (parser.positionalArguments().size() > 1) {
        std::fputs("pushtally: give one file at most; see pushtally --help\n", stderr);
        return 2;
    }

    PushtallyWindow window;
    window.show();
    // "pushtally FILE", as a desktop entry's "Exec=pushtally %f" runs it: the file opens once
    // the window is on screen, so that a collection's chooser has it as its parent.
    if (!parser.positionalArguments().isEmpty()) {
        const QString path = parser.positionalArguments().front();
        QTimer::singleShot(0, &window, [&window, path] { window.openFile(path); });
    }
    return QApplication::exec();
}
