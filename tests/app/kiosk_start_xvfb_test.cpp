// The program started with --start, as a kiosk starts it from an autostart entry, a service or
// both: one show runs per settings folder, a later --start hands its request to the program that
// already runs (also one started after another was killed), and a looping show in order carries
// on after a restart with the item after the last one it started.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QtTest>

namespace {

const QString kFullscreenShow = QStringLiteral("^Slideshow$");

// The program's environment: these settings, and a runtime folder of the test's own.
QProcessEnvironment KioskEnvironment(const TempSettings& settings, const QTemporaryDir& runtime) {
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

// Another `kestrelview --start` on the same settings, run to its end; its status, or nothing when
// it went on running (it was killed after a hang guard).
std::optional<int> RunSecondStart(const QProcessEnvironment& environment, QString& errorOutput) {
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KV_PROGRAM), {"--start"});
    const bool ended = endsWithin(second, 30000);
    errorOutput = QString::fromLocal8Bit(second.readAllStandardError());
    if (!ended || second.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return second.exitCode();
}

// The window's name, as the window manager would show it.
QString WindowName(const QString& window) {
    return xdotool({"getwindowname", window}).value_or(QStringList()).join('\n');
}

bool WindowGone(const QString& window) {
    return QTest::qWaitFor([&] { return !xdotool({"getwindowname", window}); }, 60000);
}

// The clip that the sizeable window plays first, once it plays one.
QString FirstClipPlayed() {
    const std::optional<QString> player = waitForWindowNamed(QStringLiteral("^Now playing "));
    return player ? QFileInfo(WindowName(*player)).fileName() : QString();
}

} // namespace

class KioskStartTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartLeavesOneShow_data();
    void secondStartLeavesOneShow();
    void secondStartAfterTheShowStartsItAgain();
    void killedProgramLeavesNoHold();
    void loopInOrderGoesOnAfterRestart();
    void startAtFirstItem_data();
    void startAtFirstItem();

private:
    QTemporaryDir m_media;
    QStringList m_longClips;
    QStringList m_shortClips;
};

void KioskStartTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (int k = 1; k <= 5; ++k) {
        // Never ends while a test looks at it.
        m_longClips << generateMedia(m_media.path(), QStringLiteral("clip%1.mp4").arg(k),
                                     {.seconds = 60, .audio = false});
        QVERIFY(!m_longClips.last().isEmpty());
        // Ends soon, yet plays long enough to be seen.
        m_shortClips << generateMedia(m_media.path(), QStringLiteral("short%1.mp4").arg(k),
                                      {.seconds = 3, .audio = false});
        QVERIFY(!m_shortClips.last().isEmpty());
    }
}

void KioskStartTest::secondStartLeavesOneShow_data() {
    QTest::addColumn<QString>("playMode");
    QTest::addColumn<QString>("playerTitle");
    QTest::addColumn<int>("windows");
    QTest::newRow("fullscreen") << "Option1=True\nOption2=False\nOption3=False\n"
                                << kFullscreenShow << 1;
    // A second start of a wall would open a second wall beside the first.
    QTest::newRow("several windows")
        << "Option1=False\nOption2=False\nOption3=True\nNumber%20Of%20Videos=2\n"
        << "^Now playing " << 2;
}

void KioskStartTest::secondStartLeavesOneShow() {
    QFETCH(QString, playMode);
    QFETCH(QString, playerTitle);
    QFETCH(int, windows);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1;%2\"\nInfinite%20Loop=1\n")
                          .arg(m_longClips[0], m_longClips[1]) +
                      playMode);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QProcessEnvironment environment = KioskEnvironment(settings, runtime);
    RunningProgram first(environment);
    QVERIFY(first.start({"--start"}));
    const auto allPlaying = [windows](const QStringList& found) { return found.size() == windows; };
    QVERIFY2(waitForWindowsNamed(playerTitle, allPlaying), "the first show did not come");

    QString secondOutput;
    QCOMPARE(RunSecondStart(environment, secondOutput), std::optional(0));
    QVERIFY2(QRegularExpression(QStringLiteral("^[^\n]*already runs[^\n]*\n$"))
                 .match(secondOutput)
                 .hasMatch(),
             qPrintable(secondOutput));
    // Once the running program has taken the request, its show is still the only one.
    QVERIFY(QTest::qWaitFor(
        [&] { return first.errorOutput().contains("asked for the saved show, which runs"); },
        30000));
    QVERIFY(waitForWindowsNamed(playerTitle, allPlaying));
    QCOMPARE(first.process().state(), QProcess::Running);
}

void KioskStartTest::secondStartAfterTheShowStartsItAgain() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nInfinite%20Loop=0\n"
                                     "Option1=True\nOption2=False\nOption3=False\n")
                          .arg(m_shortClips[0]));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QProcessEnvironment environment = KioskEnvironment(settings, runtime);
    RunningProgram first(environment);
    QVERIFY(first.start({"--start"}));
    const std::optional<QString> show = waitForWindowNamed(kFullscreenShow);
    QVERIFY2(show, "the first show did not come");
    QVERIFY2(WindowGone(*show), "the show played once did not end");

    QString secondOutput;
    QCOMPARE(RunSecondStart(environment, secondOutput), std::optional(0));
    QVERIFY2(waitForWindowNamed(kFullscreenShow), "the running program did not start the show");
    QCOMPARE(first.process().state(), QProcess::Running);
}

void KioskStartTest::killedProgramLeavesNoHold() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nInfinite%20Loop=1\n"
                                     "Option1=True\nOption2=False\nOption3=False\n")
                          .arg(m_longClips[0]));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QProcessEnvironment environment = KioskEnvironment(settings, runtime);
    {
        RunningProgram killed(environment);
        QVERIFY(killed.start({"--start"}));
        const std::optional<QString> show = waitForWindowNamed(kFullscreenShow);
        QVERIFY(show);
        killed.process().kill();
        QVERIFY(killed.process().waitForFinished(30000));
        QVERIFY(WindowGone(*show));
    }
    // What the killed program left behind neither takes the next start's request nor keeps the
    // next program from taking those of a third.
    RunningProgram next(environment);
    QVERIFY(next.start({"--start"}));
    QVERIFY2(waitForWindowNamed(kFullscreenShow), "the next start played no show");
    QString thirdOutput;
    QCOMPARE(RunSecondStart(environment, thirdOutput), std::optional(0));
    QCOMPARE(next.process().state(), QProcess::Running);
}

void KioskStartTest::loopInOrderGoesOnAfterRestart() {
    // Items 1 and 2 end soon; 3 plays while the program is stopped.
    TempSettings settings;
    settings.writeRaw(
        QStringLiteral("Videos=\"%1;%2;%3;%4;%5\"\nInfinite%20Loop=1\n"
                       "Option1=False\nOption2=True\nOption3=False\n"
                       "Option4=False\nOption5=True\n")
            .arg(m_shortClips[0], m_shortClips[1], m_longClips[2], m_longClips[3], m_longClips[4]));
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QProcessEnvironment environment = KioskEnvironment(settings, runtime);
    {
        RunningProgram stopped(environment);
        QVERIFY(stopped.start({"--start"}));
        QVERIFY2(waitForWindowNamed(QStringLiteral("^Now playing .*/clip3\\.mp4$")),
                 "the show did not reach item 3");
        stopped.process().terminate(); // as systemd stops a service
        QVERIFY(stopped.process().waitForFinished(30000));
        QCOMPARE(stopped.process().exitStatus(), QProcess::NormalExit);
    }
    RunningProgram restarted(environment);
    QVERIFY(restarted.start({"--start"}));
    QCOMPARE(FirstClipPlayed(), QStringLiteral("clip4.mp4"));
}

void KioskStartTest::startAtFirstItem_data() {
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("options");
    QTest::newRow("button, looping in order") << true << "Infinite%20Loop=1\n";
    QTest::newRow("--start, played once") << false << "Infinite%20Loop=0\n";
}

void KioskStartTest::startAtFirstItem() {
    QFETCH(bool, byButton);
    QFETCH(QString, options);
    TempSettings settings;
    // Left by an earlier show that had started item 3.
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nResume%20Position=3\n"
                                     "Option1=False\nOption2=True\nOption3=False\n"
                                     "Option4=False\nOption5=True\n")
                          .arg(m_longClips.join(';')) +
                      options);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    RunningProgram program(KioskEnvironment(settings, runtime));
    if (byButton) {
        QVERIFY(program.start());
        QVERIFY(program.clickStartSlideshow());
    } else {
        QVERIFY(program.start({"--start"}));
    }
    QCOMPARE(FirstClipPlayed(), QStringLiteral("clip1.mp4"));
}

QTEST_MAIN(KioskStartTest)
#include "kiosk_start_xvfb_test.moc"
