// The program itself, under openbox, playing a wall of two windows. Everything is read from
// outside the program, the pointer's image from the X server and the pictures from the screen:
// the pointer hides once it rests over a window of the wall and shows again when it moves; and
// a window whose show is ended from it (ESC, V, the right password) shows black, as a stopped
// player does, not the last frame of its item, until the next key gives it an item again.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "PasswordScript.h"
#include "PointerImage.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "platform/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <X11/Xlib.h>
#include <memory>

namespace {

// Types `key` into `window` once it is the active window.
bool typeInto(const QString& window, const QString& key) {
    return activateWindow(window) && xdotool({"key", key});
}

bool near(const QColor& seen, const QColor& expected) {
    return std::abs(seen.red() - expected.red()) < 40 &&
           std::abs(seen.green() - expected.green()) < 40 &&
           std::abs(seen.blue() - expected.blue()) < 40;
}

} // namespace

class WallWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pointerHidesWhileItRestsOverAWindow();
    void windowEndedFromItShowsBlack_data();
    void windowEndedFromItShowsBlack();
    void cleanupTestCase();

private:
    // Saves a looping wall of the two clips in order, with the lock on or off.
    void saveWall(bool locked);
    // Starts the saved wall and waits until its first window shows its clip; that window.
    std::optional<QString> startWall();

    QTemporaryDir m_media;
    QStringList m_clips; // red, green
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<RunningProgram> m_program;
    Display* m_display = nullptr;
};

void WallWindowTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (const auto& [name, colour] :
         {std::pair{"red.mp4", Qt::red}, std::pair{"green.mp4", Qt::green}}) {
        // Long enough never to end while a test runs.
        m_clips << generateMedia(m_media.path(), name,
                                 {.seconds = 120, .colour = colour, .size = {320, 240}});
        QVERIFY(!m_clips.last().isEmpty());
    }
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
    m_windowManager = std::make_unique<WindowManager>();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void WallWindowTest::init() {
    m_settings = std::make_unique<TempSettings>();
}

void WallWindowTest::cleanup() {
    m_program.reset();
    m_settings.reset();
}

void WallWindowTest::cleanupTestCase() {
    if (m_display)
        XCloseDisplay(m_display);
}

void WallWindowTest::saveWall(bool locked) {
    m_settings->writeRaw(
        QStringLiteral("Videos=\"%1\"\nOption1=False\nOption2=False\nOption3=True\n"
                       "Option4=False\nOption5=True\nNumber%20Of%20Videos=2\n"
                       "Infinite%20Loop=1\n")
            .arg(m_clips.join(';')));
    if (locked) {
        SettingsStore store;
        SetPasswordLock(store, QStringLiteral("1"), QStringLiteral("pw"));
        store.flush();
    }
}

std::optional<QString> WallWindowTest::startWall() {
    m_program = std::make_unique<RunningProgram>(m_settings->programEnvironment());
    if (!m_program->start({"--start"}))
        return std::nullopt;
    const std::optional<QString> window = waitForWindowNamed(QStringLiteral("^Now playing .*/red"));
    // The other window may take the focus when it comes up: it must be there before the first
    // one is activated.
    if (!window || !waitForWindowNamed(QStringLiteral("^Now playing .*/green")))
        return std::nullopt;
    // In front of the main window, which may cover part of the wall.
    if (!xdotool({"windowactivate", "--sync", *window}))
        return std::nullopt;
    if (!QTest::qWaitFor([&] { return near(colourInMiddleOf(*window), Qt::red); }, 60000))
        return std::nullopt;
    return window;
}

void WallWindowTest::pointerHidesWhileItRestsOverAWindow() {
    saveWall(false);
    const std::optional<QString> window = startWall();
    QVERIFY2(window, "the wall did not show its first clip");
    QVERIFY(xdotool({"mousemove", "--window", *window, "120", "120"}));
    QVERIFY2(QTest::qWaitFor([&] { return pointerHidden(m_display); }, 20000),
             "the pointer stayed visible over the window");
    QVERIFY(xdotool({"mousemove", "--window", *window, "140", "130"}));
    QVERIFY2(QTest::qWaitFor([&] { return !pointerHidden(m_display); }, 20000),
             "the pointer stayed hidden when it moved");
    QVERIFY2(QTest::qWaitFor([&] { return pointerHidden(m_display); }, 20000),
             "the pointer stayed visible after it had moved");
}

void WallWindowTest::windowEndedFromItShowsBlack_data() {
    QTest::addColumn<QString>("way");
    for (const char* way : {"Escape", "v", "password"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

void WallWindowTest::windowEndedFromItShowsBlack() {
    QFETCH(QString, way);
    const bool locked = way == QLatin1String("password");
    saveWall(locked);
    const std::optional<QString> window = startWall();
    QVERIFY2(window, "the wall did not show its first clip");

    if (locked) {
        QVERIFY(xdotool({"mousemove", "--window", *window, "120", "120"}) &&
                xdotool({"click", "1"}));
        QVERIFY2(waitForWindowNamed(kPasswordDialogTitle), "no password was asked for");
        QVERIFY(xdotool({"type", "pw"}));
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         xdotool({"key", "Return"});
                         return !AnyWindowNamed(kPasswordDialogTitle);
                     },
                     60000),
                 "the dialog never took the password");
        QVERIFY(xdotool({"windowactivate", "--sync", *window}));
    } else {
        QVERIFY2(typeInto(*window, way), "the window never had the focus");
    }
    QColor seen;
    const bool black = QTest::qWaitFor(
        [&] {
            seen = colourInMiddleOf(*window);
            return near(seen, Qt::black);
        },
        20000);
    QVERIFY2(black, qPrintable("the window shows " + seen.name()));
    // Both windows stay open: the black is the window's own.
    QVERIFY(AnyWindowNamed(QStringLiteral("^Now playing .*/red")));
    QVERIFY(AnyWindowNamed(QStringLiteral("^Now playing .*/green")));

    // The next key gives the window an item again, in order after the wall's two: the first.
    QVERIFY(xdotool({"key", "b"}));
    QVERIFY2(QTest::qWaitFor([&] { return near(colourInMiddleOf(*window), Qt::red); }, 60000),
             "the window stayed black with its next item");
    QCOMPARE(m_program->process().state(), QProcess::Running);
}

QTEST_MAIN(WallWindowTest)
#include "wall_window_xvfb_test.moc"
