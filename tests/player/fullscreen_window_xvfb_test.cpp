// The program itself, under openbox, beside a panel that reserves the bottom 48 pixels of the
// screen. The fullscreen show takes the window manager's fullscreen state and covers the panel
// too, stays in front of the main window when that is activated, and hides the pointer once it
// has rested for 2 s, showing it again as soon as it moves. Everything is read from outside the
// program: window properties and geometry through xprop and xdotool, the pointer's image from
// the X server.
#include "GeneratedMedia.h"
#include "PointerImage.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <memory>

namespace {

QString xprop(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xprop"), arguments);
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The client windows from bottom to top, as the window manager stacks them.
QList<quint64> stackingOrder() {
    const QString list = xprop({"-root", "_NET_CLIENT_LIST_STACKING"});
    QList<quint64> windows;
    for (const QString& id : list.mid(list.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 16);
    return windows;
}

QString geometry(const QString& window) {
    const QStringList shell =
        xdotool({"getwindowgeometry", "--shell", window}).value_or(QStringList());
    return shell.filter(QRegularExpression("^(X|Y|WIDTH|HEIGHT)=")).join(' ');
}

} // namespace

class FullscreenWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void coversThePanelInTheFullscreenState();
    void pointerHidesWhileItRests();
    void staysInFrontOfTheMainWindow();
    void cleanupTestCase();

private:
    QTemporaryDir m_media;
    TempSettings m_settings;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<RunningProgram> m_program;
    QString m_player; // xdotool's id of the fullscreen window
    Display* m_display = nullptr;
};

void FullscreenWindowTest::initTestCase() {
    QVERIFY(m_media.isValid());
    const QString clip = generateMedia(m_media.path(), QStringLiteral("a.mp4"), {.seconds = 60});
    QVERIFY(!clip.isEmpty());
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
    m_windowManager = std::make_unique<WindowManager>();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));

    // A dock along the bottom edge that reserves its strip, as a desktop's panel does, made
    // through Xlib with its type and strut set before it maps. openbox publishes the work area
    // once its start-up is over.
    QVERIFY(QTest::qWaitFor(
        [] { return xprop({"-root", "_NET_WORKAREA"}).contains("0, 0, 1920, 1080"); }, 20000));
    const Window panel = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 1032,
                                             1920, 48, 0, 0, 0);
    const auto atom = [this](const char* name) { return XInternAtom(m_display, name, False); };
    const Atom dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(m_display, panel, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[12] = {0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 1919};
    XChangeProperty(m_display, panel, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    // openbox now and then leaves a newly mapped dock unmanaged; mapped again, it takes it.
    const auto reserved = [] {
        return QTest::qWaitFor(
            [] { return xprop({"-root", "_NET_WORKAREA"}).contains("0, 0, 1920, 1032"); }, 5000);
    };
    bool panelReserved = false;
    for (int attempt = 0; attempt < 4 && !panelReserved; ++attempt) {
        XUnmapWindow(m_display, panel);
        XMapWindow(m_display, panel);
        XFlush(m_display);
        panelReserved = reserved();
    }
    QVERIFY2(panelReserved, "the window manager did not reserve the panel's strip");

    m_settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\n"
                                       "Option3=False\nInfinite%20Loop=1\n")
                            .arg(clip));
    m_program = std::make_unique<RunningProgram>(QProcessEnvironment::systemEnvironment());
    QVERIFY(m_program->start());
    QVERIFY(m_program->clickStartSlideshow());
    const std::optional<QString> player = waitForWindowNamed(QStringLiteral("^Slideshow$"));
    QVERIFY(player);
    m_player = *player;
}

void FullscreenWindowTest::cleanupTestCase() {
    m_program.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

void FullscreenWindowTest::coversThePanelInTheFullscreenState() {
    const QString whole = QStringLiteral("X=0 Y=0 WIDTH=1920 HEIGHT=1080");
    QString state;
    QString seen;
    const bool covers = QTest::qWaitFor(
        [&] {
            state = xprop({"-id", m_player, "_NET_WM_STATE"});
            seen = geometry(m_player);
            return state.contains("_NET_WM_STATE_FULLSCREEN") && seen == whole;
        },
        20000);
    QVERIFY2(covers, qPrintable(state.trimmed() + " at " + seen));
}

void FullscreenWindowTest::pointerHidesWhileItRests() {
    // The show moved the pointer into the corner, over its window.
    QVERIFY2(QTest::qWaitFor([&] { return pointerHidden(m_display); }, 20000),
             "the pointer stayed visible");
    QVERIFY(xdotool({"mousemove", "--sync", "600", "400"}));
    QVERIFY2(QTest::qWaitFor([&] { return !pointerHidden(m_display); }, 20000),
             "the pointer stayed hidden when it moved");
    // And it hides again once it rests anew.
    QVERIFY2(QTest::qWaitFor([&] { return pointerHidden(m_display); }, 20000),
             "the pointer stayed visible after it had moved");
}

void FullscreenWindowTest::staysInFrontOfTheMainWindow() {
    QVERIFY(xdotool({"windowactivate", "--sync", m_program->mainWindow()}));
    const QList<quint64> order = stackingOrder();
    const qsizetype main = order.indexOf(m_program->mainWindow().toULongLong());
    const qsizetype player = order.indexOf(m_player.toULongLong());
    QVERIFY(main >= 0 && player >= 0);
    QVERIFY2(player > main, "the main window came in front of the show");
    QCOMPARE(m_program->process().state(), QProcess::Running);
}

QTEST_MAIN(FullscreenWindowTest)
#include "fullscreen_window_xvfb_test.moc"
