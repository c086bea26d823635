// The program itself, under a window manager, with the X server's screen saver set to come on
// after 1 s without input: while a show runs it stays off however long nobody touches anything,
// and once the show is over it comes on again, also when the program is killed and cannot clean
// up. The saver's state is read from the X server, as the server itself reports it. Where the
// session bus offers a screen-saver service, the show holds the saver off through that service
// from its start to its end, also a service that comes on the bus only once the show runs, and
// the X server's own saver stays off beside it.
#include "GeneratedMedia.h"
#include "PrivateSessionBus.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QDBusConnection>
#include <QSet>
#include <QtTest>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

// The X server's screen saver, seen through a connection of the test's own.
class XScreenSaver {
public:
    XScreenSaver() : m_display(XOpenDisplay(nullptr)), m_info(XScreenSaverAllocInfo()) {}
    ~XScreenSaver() {
        XFree(m_info);
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool connected() const { return m_display != nullptr; }

    // Has the saver come on?
    bool on() { return query().state == ScreenSaverOn; }
    // Milliseconds since the last input.
    unsigned long idle() { return query().idle; }

private:
    const XScreenSaverInfo& query() {
        XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), m_info);
        return *m_info;
    }

    Display* m_display;
    XScreenSaverInfo* m_info;
};

// A session's screen-saver service, as the desktop offers it; it counts the holds it was given.
class ScreenSaverService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QSet<uint> holds;
    QStringList holders;

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        holders << application + ": " + reason;
        holds.insert(++m_lastCookie);
        return m_lastCookie;
    }
    void UnInhibit(uint cookie) { holds.remove(cookie); }

private:
    uint m_lastCookie = 0;
};

// Offers `service` on `bus`, as the desktop does.
bool offer(const PrivateSessionBus& bus, ScreenSaverService& service) {
    QDBusConnection connection = bus.connection();
    return connection.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

bool setScreenSaverTimeout(int seconds) {
    const QString time = QString::number(seconds);
    return QProcess::execute(QStringLiteral("xset"), {"s", time, time}) == 0;
}

// ESC in the fullscreen show's window, as a person presses it there.
bool pressEscapeInTheShow() {
    const std::optional<QStringList> player = waitForWindowsNamed(
        QStringLiteral("^Slideshow$"), [](const QStringList& found) { return found.size() == 1; });
    return player && xdotool({"windowactivate", "--sync", player->first()}) &&
           xdotool({"key", "Escape"});
}

} // namespace

class ScreenSaverTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void heldOffWhileAShowRuns_data();
    void heldOffWhileAShowRuns();
    void heldThroughTheSessionService();
    void serviceArrivingDuringTheShowHeldOnce();
    void xServerHeldOffBesideTheService();

private:
    void writeLoopingShow(const TempSettings& settings) const;

    QTemporaryDir m_media;
    QString m_clip;
    std::optional<WindowManager> m_windowManager;
};

void ScreenSaverTest::initTestCase() {
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), QStringLiteral("a.mp4"), {.seconds = 60});
    QVERIFY(!m_clip.isEmpty());
    m_windowManager.emplace();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void ScreenSaverTest::heldOffWhileAShowRuns_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("killed");
    // The fullscreen show ends by ESC; the wall of windows ends with the program, killed.
    QTest::newRow("fullscreen, ended by ESC") << QStringLiteral("Option1=True\nOption3=False\n")
                                              << false;
    QTest::newRow("several windows, program killed")
        << QStringLiteral("Option1=False\nOption3=True\nNumber%20Of%20Videos=2\n") << true;
}

void ScreenSaverTest::heldOffWhileAShowRuns() {
    QFETCH(QString, mode);
    QFETCH(bool, killed);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1;%1\"\nOption2=False\nInfinite%20Loop=1\n")
                          .arg(m_clip) +
                      mode);
    XScreenSaver saver;
    QVERIFY(saver.connected());
    // No session bus to offer a service, whatever the session running the test has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_media.filePath("no-bus"));
    RunningProgram program(environment);
    // Off until the show runs, so that a slow start cannot let it come on before the show holds
    // it off; a row before may have left a short timeout.
    QVERIFY(setScreenSaverTimeout(0));
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    QVERIFY(waitForWindowNamed(QStringLiteral("^(Slideshow|Now playing .*)$")));
    QVERIFY(setScreenSaverTimeout(1));

    // Nobody touches anything for twice the saver's timeout.
    QVERIFY2(QTest::qWaitFor([&] { return saver.idle() >= 2000; }, 30000),
             "input kept coming");
    QVERIFY2(!saver.on(), "the screen saver came on during the show");

    if (killed) {
        program.process().kill();
        QVERIFY(program.process().waitForFinished(30000));
    } else {
        QVERIFY(pressEscapeInTheShow());
    }
    QVERIFY2(QTest::qWaitFor([&] { return saver.on(); }, 30000),
             "the screen saver stayed off after the show");
    // ESC ends the show, not the program.
    QCOMPARE(program.process().state(), killed ? QProcess::NotRunning : QProcess::Running);
}

void ScreenSaverTest::writeLoopingShow(const TempSettings& settings) const {
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\n"
                                     "Option3=False\nInfinite%20Loop=1\n")
                          .arg(m_clip));
}

void ScreenSaverTest::heldThroughTheSessionService() {
    PrivateSessionBus bus;
    QVERIFY(bus.started());
    ScreenSaverService service;
    QVERIFY(offer(bus, service));
    TempSettings settings;
    writeLoopingShow(settings);
    RunningProgram program(bus.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(service.holds.isEmpty());
    QVERIFY(program.clickStartSlideshow());
    QVERIFY2(QTest::qWaitFor([&] { return service.holds.size() == 1; }, 30000),
             "the show did not hold the screen saver off");
    QCOMPARE(service.holders, QStringList{"Kestrelview: Playing a slideshow"});

    QVERIFY(pressEscapeInTheShow());
    QVERIFY2(QTest::qWaitFor([&] { return service.holds.isEmpty(); }, 30000),
             "the hold outlived the show");
    QCOMPARE(service.holders.size(), 1);
}

void ScreenSaverTest::serviceArrivingDuringTheShowHeldOnce() {
    PrivateSessionBus bus;
    QVERIFY(bus.started());
    TempSettings settings;
    writeLoopingShow(settings);
    RunningProgram program(bus.programEnvironment());
    QVERIFY(program.start({"--start"}));
    QVERIFY(waitForWindowNamed(QStringLiteral("^Slideshow$")));
    // The desktop's service comes some time after an autostarted show.
    QTest::qWait(3000);
    ScreenSaverService service;
    QVERIFY(offer(bus, service));
    QVERIFY2(QTest::qWaitFor([&] { return service.holds.size() == 1; }, 30000),
             "the service that came during the show was given no hold");

    QVERIFY(pressEscapeInTheShow());
    QVERIFY2(QTest::qWaitFor([&] { return service.holds.isEmpty(); }, 30000),
             "the hold outlived the show");
    QCOMPARE(service.holders, QStringList{"Kestrelview: Playing a slideshow"});
}

void ScreenSaverTest::xServerHeldOffBesideTheService() {
    PrivateSessionBus bus;
    QVERIFY(bus.started());
    ScreenSaverService service;
    QVERIFY(offer(bus, service));
    TempSettings settings;
    writeLoopingShow(settings);
    XScreenSaver saver;
    QVERIFY(saver.connected());
    RunningProgram program(bus.programEnvironment());
    QVERIFY(setScreenSaverTimeout(0));
    QVERIFY(program.start({"--start"}));
    QVERIFY(waitForWindowNamed(QStringLiteral("^Slideshow$")));
    QVERIFY(QTest::qWaitFor([&] { return service.holds.size() == 1; }, 30000));
    QVERIFY(setScreenSaverTimeout(3));

    QVERIFY2(QTest::qWaitFor([&] { return saver.idle() >= 6000; }, 30000), "input kept coming");
    QVERIFY2(!saver.on(), "the X server's screen saver came on beside the service's hold");
    program.process().kill();
    QVERIFY(program.process().waitForFinished(30000));
    QVERIFY2(QTest::qWaitFor([&] { return saver.on(); }, 30000),
             "the X server's screen saver stayed off after the program");
}

QTEST_MAIN(ScreenSaverTest)
#include "screen_saver_xvfb_test.moc"
