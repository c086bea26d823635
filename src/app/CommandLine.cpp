#include "app/CommandLine.h"
#include "platform/ApplicationTitle.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options, such as "-platform offscreen", are single-dash words: read as one option
    // they are refused by their name instead of letter by letter, or by the value that follows.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        kProductName + QStringLiteral(" plays your videos and pictures as a slideshow."));
    // Made here rather than by the parser: its own help option also offers Qt's options, which
    // are read before the application exists and so are not taken.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption start(
        QStringLiteral("start"),
        QStringLiteral("Start the saved show with the saved lists and options once the main "
                       "window has loaded."));
    parser.addOption(start);

    // Without an application object the parser does not know the program's name.
    const QString usage = parser.helpText().replace(
        QStringLiteral("<executable_name>"), QFileInfo(arguments.value(0)).fileName());
    CommandLine result;
    const bool parsed = parser.parse(arguments);
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        // A refused option comes first: the word after it is most likely its value.
        const QString error = !parsed ? parser.errorText()
                                      : QStringLiteral("Unexpected argument '%1'.")
                                            .arg(parser.positionalArguments().first());
        print(stderr, error + QLatin1Char('\n') + usage);
        result.exitStatus = 2;
    } else if (parser.isSet(help)) {
        print(stdout, usage);
        result.exitStatus = 0;
    } else if (parser.isSet(version)) {
        print(stdout, kProductName + QStringLiteral(" " KV_VERSION "\n"));
        result.exitStatus = 0;
    } else {
        result.startSavedShow = parser.isSet(start);
    }
    return result;
}
