// The program's command line, given to the real binary: --help and --version answer without a
// display and end, a wrong argument ends with status 2 and the usage on stderr, and --start
// plays the saved show with no click.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QRegularExpression>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersAndEnds_data();
    void answersAndEnds();
    void startPlaysTheSavedShow_data();
    void startPlaysTheSavedShow();
};

void CommandLineTest::answersAndEnds_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");      // a pattern the standard output must match
    QTest::addColumn<QString>("errorOutput"); // and the error output
    const QString usage = QStringLiteral("^Usage: kestrelview \\[options\\]\n(.|\n)*--start");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << "^$";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << "^$";
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << "^Kestrelview \\d+\\.\\d+(\\.\\d+)*\n$" << "^$";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << "^$"
                                    << "^Unknown option 'fullscreen'.\n" + usage.mid(1);
    QTest::newRow("Qt's option with its value")
        << QStringList{"-platform", "offscreen"} << 2 << "^$"
        << "^Unknown option 'platform'.\n" + usage.mid(1);
    QTest::newRow("a file") << QStringList{"--start", "clip.mp4"} << 2 << "^$"
                            << "^Unexpected argument 'clip.mp4'.\n" + usage.mid(1);
}

void CommandLineTest::answersAndEnds() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errorOutput);
    TempSettings settings;
    QProcessEnvironment environment = settings.programEnvironment();
    // No display at all: an answer that needed one would end in an abort.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KV_PROGRAM), arguments);
    QVERIFY2(endsWithin(program, 30000), "still running: it did not answer and end");
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QVERIFY2(QRegularExpression(output).match(printed).hasMatch(), qPrintable(printed));
    QVERIFY2(QRegularExpression(errorOutput).match(errors).hasMatch(), qPrintable(errors));
    // An answer changes nothing: not even a settings file is made.
    QVERIFY(!QFile::exists(settings.fileName()));
}

void CommandLineTest::startPlaysTheSavedShow_data() {
    QTest::addColumn<QString>("playMode");
    QTest::addColumn<QString>("playerTitle");
    QTest::newRow("fullscreen") << "Option1=True\nOption2=False\nOption3=False\n"
                                << "^Slideshow$";
    QTest::newRow("sizeable window") << "Option1=False\nOption2=True\nOption3=False\n"
                                     << "^Now playing ";
    QTest::newRow("several windows, password lock on")
        << "Option1=False\nOption2=False\nOption3=True\nNumber%20Of%20Videos=2\n"
           "Password%20Mouse%20Move=1\n"
        << "^Now playing ";
}

void CommandLineTest::startPlaysTheSavedShow() {
    QFETCH(QString, playMode);
    QFETCH(QString, playerTitle);
    QTemporaryDir media;
    QVERIFY(media.isValid());
    // One clip comes from the file list, the other from the folder list: both are restored after
    // the window shows, and the show must wait for them.
    const QString listed = generateMedia(media.path(), "listed.mp4", {.seconds = 30});
    QVERIFY(QDir(media.path()).mkdir("folder"));
    const QString walked =
        generateMedia(media.path() + "/folder", "walked.mkv", {.seconds = 30, .audio = false});
    QVERIFY(!listed.isEmpty() && !walked.isEmpty());
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nListview5=\"%2\"\nInfinite%20Loop=1\n")
                          .arg(listed, media.path() + "/folder") +
                      playMode);

    QProcessEnvironment environment = settings.programEnvironment();
    RunningProgram running(environment);
    QVERIFY(running.start({"--start"}));
    const std::optional<QString> player = waitForWindowNamed(playerTitle);
    QVERIFY2(player, "no player window came to play");
    QCOMPARE(running.process().state(), QProcess::Running);
    if (!playMode.contains(QStringLiteral("Password%20Mouse%20Move=1")))
        return;
    // Locked as a show started by the button is: a click on the video asks for the password
    // instead of ending the show.
    QVERIFY(xdotool({"mousemove", "--sync", "--window", *player, "100", "100"}));
    QVERIFY(xdotool({"click", "1"}));
    QVERIFY2(waitForWindowNamed(QStringLiteral("^Enter Password$")), "no password was asked for");
}

QTEST_MAIN(CommandLineTest)
#include "command_line_xvfb_test.moc"
