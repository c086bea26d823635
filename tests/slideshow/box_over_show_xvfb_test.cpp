// The program itself under a window manager, with an option that cannot be read in the settings
// file (the play length "abc"), so that every item of a show raises an Application Error. The box
// opens in front of the show and takes the keyboard, and the show waits at it, in every play
// mode: no second box while one is open, and the keys reach the show again once it is answered.
// Closing the main window of a locked fullscreen show asks for the password in front of the show.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "WindowStack.h"

#include <QtTest>

namespace {

const QString kErrorBox = QStringLiteral("^Application Error$");

int windowsNamed(const QString& pattern) {
    return int(
        xdotool({"search", "--onlyvisible", "--name", pattern}).value_or(QStringList()).size());
}

// A looping show of `clips` in play mode `mode` (1 fullscreen, 2 sizeable, 3 a window for each
// clip), cut at a play length that is no number.
void SaveFailingShow(const TempSettings& settings, const QStringList& clips, int mode) {
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=%2\nOption2=%3\nOption3=%4\n"
                                     "Number%20Of%20Videos=%5\nInfinite%20Loop=1\nCheck2=1\n"
                                     "Check4=1\nSlideshow%20Interval=abc\n")
                          .arg(clips.join(';'))
                          .arg(mode == 1 ? "True" : "False")
                          .arg(mode == 2 ? "True" : "False")
                          .arg(mode == 3 ? "True" : "False")
                          .arg(clips.size()));
}

} // namespace

class BoxOverShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showWaitsAtItsErrorBoxInFront_data();
    void showWaitsAtItsErrorBoxInFront();
    void keysReachTheShowOnceTheBoxIsAnswered();
    void lockedCloseAsksForThePasswordInFront();

private:
    WindowManager m_windowManager;
    QTemporaryDir m_media;
    QStringList m_shortClips;
    QString m_longClip;
};

void BoxOverShowTest::initTestCase() {
    QVERIFY(m_windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    QVERIFY(m_media.isValid());
    for (const QString name : {"a", "b", "c"})
        m_shortClips << generateMedia(m_media.path(), name + ".mp4",
                                      {.seconds = 1, .audio = false});
    m_longClip = generateMedia(m_media.path(), "long.mp4", {.seconds = 60, .audio = false});
    QVERIFY(!m_shortClips.contains(QString()) && !m_longClip.isEmpty());
}

void BoxOverShowTest::showWaitsAtItsErrorBoxInFront_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("showWindow");
    QTest::newRow("fullscreen") << 1 << QStringLiteral("^Slideshow$");
    QTest::newRow("sizeable window") << 2 << QStringLiteral("^Now playing ");
    QTest::newRow("several windows") << 3 << QStringLiteral("^Now playing ");
}

void BoxOverShowTest::showWaitsAtItsErrorBoxInFront() {
    QFETCH(int, mode);
    QFETCH(QString, showWindow);
    TempSettings settings;
    // Two windows of the wall, one after the other for a single window.
    SaveFailingShow(settings, mode == 3 ? m_shortClips.mid(0, 2) : m_shortClips, mode);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start());
    QVERIFY(running.clickStartSlideshow());
    const std::optional<QString> firstBox = waitForWindowNamed(kErrorBox);
    QVERIFY2(firstBox, "no Application Error was shown");
    QVERIFY2(WaitUntilStackedAbove(kErrorBox, showWindow), "the box opened behind the show");

    // The clips last a second: a show that went on behind the box would have raised a box for
    // each of the next items well within this time.
    const bool secondBox = QTest::qWaitFor([] { return windowsNamed(kErrorBox) > 1; }, 20000);
    QVERIFY2(!secondBox, "a second box opened while the first was open");
    QCOMPARE(windowsNamed(kErrorBox), 1);

    // Answered from the keyboard, which the box holds: the show goes on to its next item,
    // whose box opens in front again.
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY2(waitForWindowsNamed(
                 kErrorBox,
                 [&](const QStringList& boxes) {
                     return boxes.size() == 1 && boxes.first() != *firstBox;
                 },
                 30000),
             "the show did not go on after the box");
    QVERIFY2(WaitUntilStackedAbove(kErrorBox, showWindow), "the next box opened behind the show");
    QCOMPARE(running.process().state(), QProcess::Running);
}

void BoxOverShowTest::keysReachTheShowOnceTheBoxIsAnswered() {
    TempSettings settings;
    SaveFailingShow(settings, {m_longClip}, 1);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start());
    QVERIFY(running.clickStartSlideshow());
    QVERIFY2(waitForWindowNamed(kErrorBox), "no Application Error was shown");
    QVERIFY(WaitUntilStackedAbove(kErrorBox, QStringLiteral("^Slideshow$")));
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY2(QTest::qWaitFor([] { return windowsNamed(kErrorBox) == 0; }, 30000),
             "Return did not answer the box");
    // The clip plays on; V stops the show, and its window goes.
    QVERIFY(xdotool({"key", "v"}));
    QVERIFY2(
        QTest::qWaitFor([] { return windowsNamed(QStringLiteral("^Slideshow$")) == 0; }, 30000),
        "V did not reach the show after the box");
    QCOMPARE(windowsNamed(kErrorBox), 0);
}

void BoxOverShowTest::lockedCloseAsksForThePasswordInFront() {
    TempSettings settings;
    SaveLockedShow(settings, {m_longClip}, 1, true);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start({"--start"}));
    QVERIFY(waitForWindowNamed(QStringLiteral("^Slideshow$")));
    // The window manager turns the key into the main window's close.
    QVERIFY(xdotool({"windowactivate", "--sync", running.mainWindow()}));
    QVERIFY(xdotool({"key", "alt+F4"}));
    const std::optional<QString> dialog = waitForWindowNamed(kPasswordDialogTitle);
    QVERIFY2(dialog, "closing did not ask for the password");
    QVERIFY2(WaitUntilStackedAbove(kPasswordDialogTitle, QStringLiteral("^Slideshow$")),
             "the password was asked for behind the show");
    // The dialog takes the keyboard by itself, which may come a moment after it is shown: the
    // right password then closes the window, and the program ends.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return xdotool({"getactivewindow"}).value_or(QStringList()) ==
                            QStringList{*dialog};
                 },
                 30000),
             "the password dialog never had the keyboard");
    QVERIFY(xdotool({"type", "pw"}));
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY2(endsWithin(running.process(), 30000),
             qPrintable("the right password did not close the window; the program said:\n" +
                        running.errorOutput()));
    QCOMPARE(running.process().exitCode(), 0);
}

QTEST_MAIN(BoxOverShowTest)
#include "box_over_show_xvfb_test.moc"
