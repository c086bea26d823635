// The program itself, under openbox: with the password lock on, a show window that the window
// manager puts out of sight, minimised or hidden by "show desktop", comes back on its own; with
// the lock off a minimised window stays minimised. The window's mapping is watched from outside
// through Xlib, whose queued notifications cannot miss a short absence.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>
#include <X11/Xlib.h>
#include <memory>

namespace {

// openbox's "show desktop", asked for as a pager or a desktop's key asks for it.
void showDesktop(Display* display, bool shown) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = DefaultRootWindow(display);
    request.xclient.message_type = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = shown ? 1 : 0;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

// Whether the X server has told of `type` (MapNotify, UnmapNotify) for `window` since last asked.
bool notified(Display* display, Window window, int type) {
    XEvent event;
    return XCheckTypedWindowEvent(display, window, type, &event);
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

QString caption(const QString& window) {
    return xdotool({"getwindowname", window}).value_or(QStringList()).value(0);
}

} // namespace

class LockedWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowPutAwayByTheWindowManager_data();
    void windowPutAwayByTheWindowManager();
    void cleanup();
    void cleanupTestCase();

private:
    QTemporaryDir m_media;
    QStringList m_clips;
    std::unique_ptr<WindowManager> m_windowManager;
    Display* m_display = nullptr;
};

void LockedWindowTest::initTestCase() {
    QVERIFY(m_media.isValid());
    // Two short clips in order: the caption of a sizeable window tells when the next one plays.
    for (const QString& name : {QStringLiteral("a.mp4"), QStringLiteral("b.mp4")}) {
        m_clips << generateMedia(m_media.path(), name, {.seconds = 2});
        QVERIFY(!m_clips.last().isEmpty());
    }
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
    m_windowManager = std::make_unique<WindowManager>();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void LockedWindowTest::cleanup() {
    // A window that failed to come back leaves the desktop shown for the next case.
    showDesktop(m_display, false);
}

void LockedWindowTest::cleanupTestCase() {
    m_windowManager.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

void LockedWindowTest::windowPutAwayByTheWindowManager_data() {
    QTest::addColumn<QString>("playMode");
    QTest::addColumn<QString>("playerTitle");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("minimised"); // else hidden by "show desktop"
    const QString sizeable = QStringLiteral("Option1=False\nOption2=True\nOption3=False\n");
    const QString fullscreen = QStringLiteral("Option1=True\nOption2=False\nOption3=False\n");
    const QString wall =
        QStringLiteral("Option1=False\nOption2=False\nOption3=True\nNumber%20Of%20Videos=1\n");
    QTest::newRow("sizeable, locked, minimised") << sizeable << "^Now playing " << true << true;
    QTest::newRow("fullscreen, locked, minimised") << fullscreen << "^Slideshow$" << true << true;
    QTest::newRow("fullscreen, locked, desktop shown")
        << fullscreen << "^Slideshow$" << true << false;
    QTest::newRow("several windows, locked, minimised") << wall << "^Now playing " << true << true;
    QTest::newRow("sizeable, lock off, minimised") << sizeable << "^Now playing " << false << true;
}

void LockedWindowTest::windowPutAwayByTheWindowManager() {
    QFETCH(QString, playMode);
    QFETCH(QString, playerTitle);
    QFETCH(bool, locked);
    QFETCH(bool, minimised);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption4=False\nOption5=True\n"
                                     "Infinite%20Loop=1\nPassword%20Mouse%20Move=%2\n")
                          .arg(m_clips.join(';'))
                          .arg(locked ? 1 : 0) +
                      playMode);
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    const std::optional<QString> player = waitForWindowNamed(playerTitle);
    QVERIFY(player);
    const Window window = player->toULong();
    XSelectInput(m_display, window, StructureNotifyMask);
    // Window ids come again from one program to the next: what was told of an earlier one goes.
    XSync(m_display, True);
    QVERIFY(QTest::qWaitFor([&] { return viewable(m_display, window); }, 20000));

    if (minimised)
        QVERIFY(xdotool({"windowminimize", *player}));
    else
        showDesktop(m_display, true);
    QVERIFY2(QTest::qWaitFor([&] { return notified(m_display, window, UnmapNotify); }, 20000),
             "the window manager did not put the window away");
    if (locked) {
        QVERIFY2(QTest::qWaitFor([&] { return notified(m_display, window, MapNotify); }, 10000),
                 "the locked show stayed out of sight");
        QVERIFY(QTest::qWaitFor([&] { return viewable(m_display, window); }, 10000));
        QCOMPARE(program.process().state(), QProcess::Running);
        return;
    }
    // Two items later the window is still where the window manager put it.
    const QString first = caption(*player);
    QVERIFY(QTest::qWaitFor([&] { return caption(*player) != first; }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return caption(*player) == first; }, 30000));
    QVERIFY2(!notified(m_display, window, MapNotify), "the minimised window came back");
    QVERIFY(!viewable(m_display, window));
}

QTEST_MAIN(LockedWindowTest)
#include "locked_window_xvfb_test.moc"
