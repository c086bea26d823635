// The program itself, under a window manager, with a wall of clips that have sound and no sound
// server to play it: a logout's SIGTERM, or the main window's close box, ends it cleanly however
// many windows play. Ending one player after the other, 40 windows once took 15 to 22 s; how
// long an exit takes is a benchmark's business, here only a hang fails.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The names of the threads of a running process.
QStringList threadNames(qint64 pid) {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

} // namespace

class ProgramExitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsSoonWhilePlayersPlaySound_data();
    void endsSoonWhilePlayersPlaySound();

private:
    QTemporaryDir m_media;
    QTemporaryDir m_runtime; // holds no sound server's socket
    QStringList m_clips;
    QProcess m_windowManager;
};

void ProgramExitTest::initTestCase() {
    QVERIFY(m_media.isValid());
    QVERIFY(m_runtime.isValid());
    for (const char* name : {"a.mp4", "b.mkv", "c.mp4"}) {
        m_clips << generateMedia(m_media.path(), QString::fromLatin1(name),
                                 {.seconds = 60, .audio = true});
        QVERIFY(!m_clips.last().isEmpty());
    }
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void ProgramExitTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void ProgramExitTest::endsSoonWhilePlayersPlaySound_data() {
    QTest::addColumn<int>("windows");
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("7 windows, SIGTERM") << 7 << false;
    QTest::newRow("7 windows, close box") << 7 << true;
    QTest::newRow("40 windows, SIGTERM") << 40 << false;
}

void ProgramExitTest::endsSoonWhilePlayersPlaySound() {
    QFETCH(int, windows);
    QFETCH(bool, byCloseBox);
    TempSettings settings;
    QStringList playList;
    for (int k = 0; k < windows; ++k)
        playList << m_clips[k % m_clips.size()];
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=False\nOption2=False\nOption3=True\n"
                                     "Number%20Of%20Videos=%2\nInfinite%20Loop=1\nCheck2=0\n")
                          .arg(playList.join(';'))
                          .arg(windows));

    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    environment.remove("PULSE_SERVER");
    environment.remove("PIPEWIRE_REMOTE");
    // SDL's output opens here as it would on a machine with a sound card and no sound server.
    environment.insert("SDL_AUDIODRIVER", "dummy");
    RunningProgram running(environment);
    QVERIFY(running.start());
    QVERIFY(running.clickStartSlideshow());
    QProcess& program = running.process();
    // Waited for once: a second look could meet a window being made or closed, which makes
    // xdotool's search fail.
    QVERIFY2(waitForWindowsNamed(
                 QStringLiteral("^Now playing "),
                 [windows](const QStringList& found) { return found.size() == windows; }),
             "not every window came to play");
    // Every player has opened a sound output: its own thread, or SDL's.
    const auto soundOutputs = [&program] {
        const QStringList names = threadNames(program.processId());
        return names.filter("mpv/ao").size() + names.filter("SDLAudio").size();
    };
    QVERIFY2(QTest::qWaitFor([&] { return soundOutputs() >= windows; }, 60000),
             "not every player opened a sound output");
    QCOMPARE(program.state(), QProcess::Running);
    // SDL's output can crash, and can hang the player's end for good.
    const QStringList sdlAudio = threadNames(program.processId()).filter("SDLAudio");
    QVERIFY2(sdlAudio.isEmpty(), qPrintable(sdlAudio.join(' ')));

    if (byCloseBox) {
        QVERIFY(xdotool({"windowactivate", "--sync", running.mainWindow()}));
        // The window manager takes the key and asks the window to close.
        QVERIFY(xdotool({"key", "alt+F4"}));
    } else {
        program.terminate();
    }
    QVERIFY2(endsWithin(program, 30000), "still running 30 s after being asked to end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(ProgramExitTest)
#include "program_exit_xvfb_test.moc"
