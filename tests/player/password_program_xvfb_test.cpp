// The program itself with its password dialog open over a locked show: a logout's SIGTERM, or
// the show's end, closes the dialog with everything else and crashes nothing, in every play
// mode; so does a SIGTERM while closing the main window asks for the password.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>

namespace {

void expectCleanExit(QProcess& program) {
    QVERIFY2(endsWithin(program, 30000), "still running 30 s after being asked to end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

} // namespace

class PasswordProgramTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theSystemEndsTheProgramUnderTheDialog_data() { addModes(); }
    void theSystemEndsTheProgramUnderTheDialog();
    void theSystemEndsTheProgramWhileItsCloseAsks();
    void theShowEndsUnderTheDialog_data() { addModes(); }
    void theShowEndsUnderTheDialog();

private:
    static void addModes();
    // One clip for a single window, two for two windows.
    static QStringList clipsFor(int mode, const QStringList& clips) {
        return mode == 3 ? clips : clips.mid(0, 1);
    }

    QTemporaryDir m_media;
    QStringList m_longClips;
    QStringList m_shortClips;
};

void PasswordProgramTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (const QString name : {"a", "b"}) {
        m_longClips << generateMedia(m_media.path(), name + ".mp4",
                                     {.seconds = 30, .audio = false});
        // Long enough to be clicked before it ends, even on a loaded machine.
        m_shortClips << generateMedia(m_media.path(), name + "-short.mp4",
                                      {.seconds = 10, .audio = false});
    }
    QVERIFY(!m_longClips.contains(QString()) && !m_shortClips.contains(QString()));
}

void PasswordProgramTest::addModes() {
    QTest::addColumn<int>("mode");
    QTest::newRow("fullscreen") << 1;
    QTest::newRow("sizeable window") << 2;
    QTest::newRow("several windows") << 3;
}

void PasswordProgramTest::theSystemEndsTheProgramUnderTheDialog() {
    QFETCH(int, mode);
    TempSettings settings;
    SaveLockedShow(settings, clipsFor(mode, m_longClips), mode, true);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start({"--start"}));
    QVERIFY2(ClickShowForPassword(mode), "no password was asked for");

    running.process().terminate();
    expectCleanExit(running.process());
}

void PasswordProgramTest::theSystemEndsTheProgramWhileItsCloseAsks() {
    // The window manager turns the key into the main window's close.
    WindowManager windowManager;
    QVERIFY(windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    TempSettings settings;
    SaveLockedShow(settings, clipsFor(2, m_longClips), 2, true);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start({"--start"}));
    QVERIFY(waitForWindowNamed(PlayerWindowTitle(2)));
    QVERIFY(xdotool({"windowactivate", "--sync", running.mainWindow()}));
    QVERIFY(xdotool({"key", "alt+F4"}));
    QVERIFY2(waitForWindowNamed(kPasswordDialogTitle), "closing did not ask for the password");

    running.process().terminate();
    expectCleanExit(running.process());
}

void PasswordProgramTest::theShowEndsUnderTheDialog() {
    QFETCH(int, mode);
    TempSettings settings;
    SaveLockedShow(settings, clipsFor(mode, m_shortClips), mode, false);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start({"--start"}));
    QVERIFY2(ClickShowForPassword(mode), "no password was asked for");

    // Nobody answers: the show plays to its end, and the dialog goes with its window.
    QVERIFY2(QTest::qWaitFor([&] { return !AnyWindowNamed(PlayerWindowTitle(mode)); }, 60000),
             "the show did not end");
    QVERIFY2(QTest::qWaitFor([&] { return !AnyWindowNamed(kPasswordDialogTitle); }, 30000),
             "the dialog stayed after its window had gone");
    QCOMPARE(running.process().state(), QProcess::Running);
    // The main window takes the next show's start, once it has seen the last window go: a
    // click that comes before is not taken, and is given again.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return running.clickStartSlideshow() &&
                            waitForWindowNamed(PlayerWindowTitle(mode), 5000).has_value();
                 },
                 60000),
             "the main window did not start a show");

    running.process().terminate();
    expectCleanExit(running.process());
}

QTEST_MAIN(PasswordProgramTest)
#include "password_program_xvfb_test.moc"
