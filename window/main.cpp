#include "window/pushtally_window.h"

#include <QApplication>
#include <QCommandLineParser>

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

    // The platform ends window titles with it, where it names the program there (X11 does).
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Pushtally"));

    PushtallyWindow window;
    // "pushtally FILE", as a desktop entry's "Exec=pushtally %f" runs it.
    if (!parser.positionalArguments().isEmpty())
        window.openFileOnceShown(parser.positionalArguments().front());
    window.show();
    return QApplication::exec();
}
