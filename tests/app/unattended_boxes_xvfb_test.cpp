// The program itself on a screen nobody may be watching: with the password lock on or a show
// started by --start, every box closes itself as its OK button would, and its text goes to
// stderr; the tests shorten the wait, and one box waits the real 30 s. A logout's SIGTERM ends
// the program at once while the start-up box waits for an answer, with the lists kept.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "PasswordScript.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>

namespace {

// Counts the visible windows whose title matches the regular expression. A failed search counts as
// zero, so the waits below keep polling and do not abort on a search that fails.
int windowsNamed(const QString& pattern) {
    return int(
        xdotool({"search", "--onlyvisible", "--name", pattern}).value_or(QStringList()).size());
}

// Turns the password lock on through a fresh store and flushes it, so the program started
// afterwards reads the lock from the file. Each test calls it after creating its TempSettings.
void LockWithPassword() {
    SettingsStore store;
    SetPasswordLock(store, QStringLiteral("1"), QStringLiteral("pw"));
    store.flush();
}

// How a case brings its box up once the program runs.
enum class Provoke { Nothing, ClickStart, WrongPassword };

} // namespace

// Registers Provoke as a meta-type so that QTest::addColumn<Provoke> and QFETCH can carry it in
// the data rows.
Q_DECLARE_METATYPE(Provoke)

class UnattendedBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boxClosesItselfAndIsLogged_data();
    void boxClosesItselfAndIsLogged();
    void boxWaitsThirtySecondsForAnAnswer();
    void terminationEndsTheProgramAtABox_data();
    void terminationEndsTheProgramAtABox();

private:
    WindowManager m_windowManager;
    QTemporaryDir m_media;
    QString m_clip;
    QStringList m_tooManyFiles; // as many as a play list takes
};

// Boxes are counted by window title, so nothing starts until the window manager manages windows.
// The 60 s silent clip is the one show item the data rows refer to.
void UnattendedBoxesTest::initTestCase() {
    QVERIFY(m_windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), "clip.mp4", {.seconds = 60, .audio = false});
    QVERIFY(!m_clip.isEmpty());
    // Builds 32767 paths, /media/0.mp4 to /media/32766.mp4, which the "too many files" row joins
    // with ';' into a single Videos entry.
    for (int k = 0; k < 32767; ++k)
        m_tooManyFiles << QStringLiteral("/media/%1.mp4").arg(k);
}

// Each row holds the settings text written before start, the command line, how the box is brought
// up, the box's title pattern, how many other windows share that title, and the line expected on
// stderr.
void UnattendedBoxesTest::boxClosesItselfAndIsLogged_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Provoke>("provoke");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<int>("otherWindows"); // shown under the same title
    QTest::addColumn<QString>("logged");
    // The generated clip is the only item, with Option1 on and the loop on. The %20 is how the
    // settings file writes the space in the key.
    const QString show =
        QStringLiteral("Videos=\"%1\"\nOption1=True\nInfinite%20Loop=1\n").arg(m_clip);
    QTest::newRow("start-up error, --start")
        << show + "Check1=abc\n"
        << QStringList{"--start"} << Provoke::Nothing << "^Application Error$" << 0
        << "Application Error: Type mismatch in Kestrelwing2021/08/31.Form1.Form_Load at line 150";
    QTest::newRow("error in a show, --start")
        << show + "Check4=1\nSlideshow%20Interval=abc\n"
        << QStringList{"--start"} << Provoke::Nothing << "^Application Error$" << 0
        << "Application Error: Type mismatch in Kestrelwing2021/08/31.Form1.PushButton2_Click "
           "at line 160";
    // The box shares the main window's title, so one other window already matches the pattern.
    QTest::newRow("wrong password, --start")
        << show << QStringList{"--start"} << Provoke::WrongPassword << "^Kestrelview$" << 1
        << "Kestrelview: Invalid Password.";
    // An empty settings text leaves the list empty, so clicking start finds no files.
    QTest::newRow("no files") << QString() << QStringList() << Provoke::ClickStart
                              << "^Kestrelview$" << 1 << "Kestrelview: No files added.";
    QTest::newRow("too many files") << "Videos=\"" + m_tooManyFiles.join(';') + "\"\n"
                                    << QStringList() << Provoke::Nothing << "^Kestrelview$" << 1
                                    << "Kestrelview: The software has a limit of 32700 files.";
}

// Starts the program directly with the row's arguments rather than through running.start(), so
// that a box coming up at load is not missed. It brings the box up, waits for it to appear and
// then vanish, checks stderr, and requires the program to still run.
void UnattendedBoxesTest::boxClosesItselfAndIsLogged() {
    QFETCH(QString, stored);
    QFETCH(QStringList, arguments);
    QFETCH(Provoke, provoke);
    QFETCH(QString, boxTitle);
    QFETCH(int, otherWindows);
    QFETCH(QString, logged);
    TempSettings settings;
    settings.writeRaw(stored);
    LockWithPassword();
    QProcessEnvironment environment = settings.programEnvironment();
    // Makes each box close itself after 1.5 s, so a row ends in seconds instead of the 30 s that
    // boxWaitsThirtySecondsForAnAnswer checks.
    environment.insert("KESTRELVIEW_TEST_BOX_TIMEOUT_MS", "1500");
    RunningProgram running(environment);
    running.process().start(QStringLiteral(KV_PROGRAM), arguments);
    QVERIFY(running.process().waitForStarted());
    switch (provoke) {
    case Provoke::Nothing:
        break;
    case Provoke::ClickStart: {
        const std::optional<QString> main = waitForWindowNamed(QStringLiteral("^Kestrelview$"));
        QVERIFY(main);
        // Clicks a point given relative to the main window, which this case uses to start the
        // show.
        QVERIFY(xdotool({"mousemove", "--window", *main, "796", "344", "click", "1"}));
        break;
    }
    case Provoke::WrongPassword:
        // Fails with the message if no password prompt came up. Otherwise it types a wrong
        // password and confirms it.
        QVERIFY2(ClickShowForPassword(1), "no password was asked for");
        QVERIFY(xdotool({"type", "wrong"}));
        QVERIFY(xdotool({"key", "Return"}));
        break;
    }
    // The box counts as open once one more window matches the title than the row's otherWindows.
    QVERIFY2(QTest::qWaitFor([&] { return windowsNamed(boxTitle) == otherWindows + 1; }, 60000),
             "the box did not open");
    QVERIFY2(QTest::qWaitFor([&] { return windowsNamed(boxTitle) == otherWindows; }, 60000),
             "the box did not close itself");
    QVERIFY2(QTest::qWaitFor([&] { return running.errorOutput().contains(logged); }, 10000),
             qPrintable(running.errorOutput()));
    // Closing a box as its OK button would must leave the program running.
    QCOMPARE(running.process().state(), QProcess::Running);
}

// Sets no timeout variable, so the box keeps the real 30 s wait. The lock is on and the list is
// empty, so starting the show raises "No files added." beside the main window.
void UnattendedBoxesTest::boxWaitsThirtySecondsForAnAnswer() {
    TempSettings settings;
    LockWithPassword();
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start());
    QVERIFY(running.clickStartSlideshow());
    const QString box = QStringLiteral("^Kestrelview$");
    QVERIFY2(QTest::qWaitFor([&] { return windowsNamed(box) == 2; }, 60000),
             "\"No files added.\" did not open");
    // Closing earlier than 30 s cannot come from a loaded machine.
    QTest::qWait(20000);
    // The box must still be open 20 s after it was first seen.
    QCOMPARE(windowsNamed(box), 2);
    // Then it must close within a further 90 s, which leaves room for a loaded machine.
    QVERIFY2(QTest::qWaitFor([&] { return windowsNamed(box) == 1; }, 90000),
             "the box did not close itself");
    QVERIFY(running.errorOutput().contains("Kestrelview: No files added."));
}

// Each row pairs the settings line that fails with the arguments that start the program at that
// box.
void UnattendedBoxesTest::terminationEndsTheProgramAtABox_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("arguments");
    // Attended, nothing closes the box but an answer; under --start it waits 30 s.
    QTest::newRow("start-up") << QStringLiteral("Check1=abc\n") << QStringList();
    QTest::newRow("fullscreen show")
        << QStringLiteral("Option1=True\nCheck4=1\nSlideshow%20Interval=abc\n")
        << QStringList{"--start"};
}

void UnattendedBoxesTest::terminationEndsTheProgramAtABox() {
    QFETCH(QString, failing);
    QFETCH(QStringList, arguments);
    TempSettings settings;
    // Lists the clip twice plus one Listview5 entry, so the check shows that both lists survive
    // exactly as written.
    const QString lists = QStringLiteral("Videos=\"%1;%1\"\nListview5=/media/listed\n").arg(m_clip);
    settings.writeRaw(lists + failing);
    RunningProgram running(settings.programEnvironment());
    running.process().start(QStringLiteral(KV_PROGRAM), arguments);
    QVERIFY(running.process().waitForStarted());
    QVERIFY2(waitForWindowNamed(QStringLiteral("^Application Error$")), "the box did not open");
    running.process().terminate();
    // The program ends at once; only a hang fails here.
    QVERIFY2(endsWithin(running.process(), 10000), "still running after SIGTERM");
    QCOMPARE(running.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.process().exitCode(), 0);
    // The settings file's text as it stands after the program has ended.
    const QString saved = settings.readRaw();
    QVERIFY2(saved.contains(QStringLiteral("Videos=\"%1;%1\"\n").arg(m_clip)), qPrintable(saved));
    QVERIFY2(saved.contains(QStringLiteral("Listview5=/media/listed\n")), qPrintable(saved));
}

QTEST_MAIN(UnattendedBoxesTest)
#include "unattended_boxes_xvfb_test.moc"
