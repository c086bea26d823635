// What the program writes to stderr during a show: one line for each item that cannot be played,
// and nothing else, also on a machine without any sound device or sound server.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class ShowErrorOutputTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheFailedItemIsLogged();
};

void ShowErrorOutputTest::onlyTheFailedItemIsLogged() {
    QTemporaryDir media;
    QVERIFY(media.isValid());
    // The clip has sound, so the player looks for a sound device.
    const QString clip = generateMedia(media.path(), "clip.mp4", {.seconds = 1});
    const QString picture = generateMedia(media.path(), "picture.png");
    QVERIFY(!clip.isEmpty() && !picture.isEmpty());
    QFile note(media.path() + "/note.jpg");
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("This is a note, not a picture.\n");
    note.close();
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1;%2;%3\"\nInfinite%20Loop=0\nImageTime=1\n"
                                     "Option1=False\nOption2=True\nOption3=False\n"
                                     "Option4=False\nOption5=True\n")
                          .arg(clip, picture, note.fileName()));
    QProcessEnvironment environment = settings.programEnvironment();
    // A desktop session has a runtime folder; without one Qt says so on stderr.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    RunningProgram program(environment);
    QVERIFY(program.start({"--start"}));
    // The note comes last: by its line the clip and the picture have played.
    const QString failedLine = "Cannot play " + note.fileName() + ": ";
    const bool failed =
        QTest::qWaitFor([&] { return program.errorOutput().contains(failedLine); }, 60000);
    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 60000));
    const QString output = program.errorOutput();
    QVERIFY2(failed, qPrintable(output));
    const QRegularExpression onlyLine('^' + QRegularExpression::escape(failedLine) + ".+\n$");
    QVERIFY2(onlyLine.match(output).hasMatch(), qPrintable(output));
}

QTEST_MAIN(ShowErrorOutputTest)
#include "show_error_output_xvfb_test.moc"
