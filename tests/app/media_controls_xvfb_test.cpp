// The program itself, under a window manager, on a session bus of the test's own, driven through
// its media controls (MPRIS) as a desktop's panel or a phone remote drives it: Next, Previous,
// Play, Pause, PlayPause and Stop give the same items and states as the keys B, Z, X, C and V,
// the item on screen (each clip has its own colour) is the one the controls name, and every
// change is signalled. The password lock refuses Stop and Quit and lets the rest through; Play
// with no show starts the saved one; a second program takes a name of its own.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "PasswordScript.h"
#include "PicturePixels.h"
#include "PrivateSessionBus.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "platform/SettingsStore.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

namespace {

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.kestrelview");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kFullscreenShowTitle = QStringLiteral("^Slideshow$");
// Longer than any test runs.
constexpr int kClipSeconds = 120;

// A map sent as a{sv}, as the bus hands it over.
QVariantMap mapOf(const QVariant& value) {
    return value.canConvert<QDBusArgument>() ? qdbus_cast<QVariantMap>(value.value<QDBusArgument>())
                                             : value.toMap();
}

QString urlIn(const QVariant& metadata) {
    return mapOf(metadata).value(QStringLiteral("xesam:url")).toString();
}

// The program's media controls, seen from the bus as a desktop sees them, with every change
// they signal.
class MediaControlsClient : public QObject {
    Q_OBJECT
public:
    MediaControlsClient(const QDBusConnection& bus, QString name)
        : m_bus(bus), m_name(std::move(name)) {
        m_bus.connect(m_name, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(changed(QString, QVariantMap, QStringList)));
    }

    bool onBus() const { return m_bus.interface()->isServiceRegistered(m_name); }

    QDBusMessage call(const QString& interface, const QString& method) {
        return m_bus.call(QDBusMessage::createMethodCall(m_name, kPath, interface, method));
    }
    QVariant property(const QString& interface, const QString& name) {
        QDBusMessage get = QDBusMessage::createMethodCall(m_name, kPath, kProperties, "Get");
        get << interface << name;
        const QDBusMessage reply = m_bus.call(get);
        return reply.type() == QDBusMessage::ReplyMessage
                   ? reply.arguments().value(0).value<QDBusVariant>().variant()
                   : QVariant();
    }
    QString status() { return property(kPlayer, "PlaybackStatus").toString(); }
    QString url() { return urlIn(property(kPlayer, "Metadata")); }
    // The length of the item named, in microseconds; 0 until it is known, once the item plays.
    qlonglong length() {
        return mapOf(property(kPlayer, "Metadata"))
            .value(QStringLiteral("mpris:length"))
            .toLongLong();
    }

    // What the signals have said of one property, in the order they came.
    const QVariantList& signalled(const QString& property) { return m_signalled[property]; }

private slots:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&) {
        if (interface != kPlayer)
            return;
        for (auto it = properties.begin(); it != properties.end(); ++it)
            m_signalled[it.key()] << it.value();
    }

private:
    QDBusConnection m_bus;
    QString m_name;
    QHash<QString, QVariantList> m_signalled;
};

// Whether the controls' signals of `property`, from the `since`-th on, have told `value` (an
// address for Metadata); the test's connection hands them on from its event loop.
bool signalledSince(MediaControlsClient& controls, const QString& property, qsizetype since,
                    const QString& value) {
    return QTest::qWaitFor(
        [&] {
            const QVariantList told = controls.signalled(property).mid(since);
            return std::any_of(told.begin(), told.end(), [&](const QVariant& one) {
                return (property == QLatin1String("Metadata") ? urlIn(one) : one.toString()) ==
                       value;
            });
        },
        30000);
}

// The colour in the middle of the screen, where a fullscreen show's picture is.
QColor middleOfTheScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint middle = screen->geometry().center();
    return screen->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The key typed in the fullscreen show's window, as a person types it there.
bool typeInTheShow(const QString& key) {
    const std::optional<QString> player = waitForWindowNamed(kFullscreenShowTitle);
    return player && activateWindow(*player) && xdotool({"key", key});
}

// The program on a session bus of its own, with the settings the test saves, and its media
// controls seen from that bus.
struct ProgramOnItsOwnBus {
    PrivateSessionBus bus;
    TempSettings settings;
    std::optional<RunningProgram> program;
    std::optional<MediaControlsClient> controls;

    // Starts the program and waits until its controls are on the bus, under the name of its
    // own instance (`instanceName`) or the plain one.
    bool start(const QStringList& arguments, bool instanceName = false) {
        QProcessEnvironment environment = bus.programEnvironment();
        environment.insert("XDG_CONFIG_HOME", settings.folder());
        program.emplace(environment);
        if (!bus.started() || !program->start(arguments))
            return false;
        const qint64 pid = program->process().processId();
        controls.emplace(bus.connection(),
                         instanceName ? kName + QStringLiteral(".instance%1").arg(pid) : kName);
        return QTest::qWaitFor([&] { return controls->onBus(); }, 30000);
    }
};

} // namespace

class MediaControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsActAsTheKeys_data();
    void commandsActAsTheKeys();
    void lockRefusesStopAndQuit();
    void playStartsTheSavedShow();
    void wallFollowsTheWindowActiveLast();
    void runsOnWithoutASessionBus();
    void nameOfItsOwnBesideAnotherProgram_data();
    void nameOfItsOwnBesideAnotherProgram();

private:
    // Saves a looping show of the clips in order: fullscreen, or a wall of `wallWindows`.
    void saveShow(const TempSettings& settings, int wallWindows = 0) const;
    // Waits until the controls name clip `item` (none: -1, once the show is over) in `status`,
    // and until the screen shows that clip.
    bool shows(MediaControlsClient& controls, int item, const QString& status) const;
    // The address the controls give for clip `item`.
    QString addressOf(int item) const;

    QTemporaryDir m_media;
    QStringList m_clips;
    QList<QColor> m_colours{Qt::red, Qt::green, Qt::blue};
    std::optional<WindowManager> m_windowManager;
};

void MediaControlsTest::initTestCase() {
    QVERIFY(m_media.isValid());
    // A blank in a name: the address the controls give is encoded.
    for (int k = 0; k < m_colours.size(); ++k) {
        m_clips << generateMedia(m_media.path(), QStringLiteral("clip %1.mp4").arg(k + 1),
                                 {.seconds = kClipSeconds, .colour = m_colours[k], .audio = false});
        QVERIFY(!m_clips.last().isEmpty());
    }
    m_windowManager.emplace();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void MediaControlsTest::saveShow(const TempSettings& settings, int wallWindows) const {
    const QString wall = wallWindows > 0 ? QStringLiteral("True") : QStringLiteral("False");
    const QString fullscreen = wallWindows > 0 ? QStringLiteral("False") : QStringLiteral("True");
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=%2\nOption2=False\nOption3=%3\n"
                                     "Number%20Of%20Videos=%4\nOption4=False\nOption5=True\n"
                                     "Infinite%20Loop=1\n")
                          .arg(m_clips.join(';'), fullscreen, wall)
                          .arg(wallWindows));
}

bool MediaControlsTest::shows(MediaControlsClient& controls, int item,
                              const QString& status) const {
    const QString url = addressOf(item);
    // A clip that plays has its length known: a command given before would find it loading.
    const auto lengthKnown = [&] {
        return item < 0 || std::abs(controls.length() - kClipSeconds * 1000000) < 1000000;
    };
    const bool named = QTest::qWaitFor(
        [&] { return controls.url() == url && controls.status() == status && lengthKnown(); },
        30000);
    const bool onScreen =
        item < 0 ? QTest::qWaitFor([] { return !AnyWindowNamed(kFullscreenShowTitle); }, 30000)
                 : QTest::qWaitFor([&] { return LooksLike(middleOfTheScreen(), m_colours[item]); },
                                   30000);
    if (!named || !onScreen)
        qWarning("Wanted %s, %s; the controls name %s, %s, %lld us; the screen shows %s",
                 qPrintable(url), qPrintable(status), qPrintable(controls.url()),
                 qPrintable(controls.status()), controls.length(),
                 qPrintable(middleOfTheScreen().name()));
    return named && onScreen;
}

QString MediaControlsTest::addressOf(int item) const {
    // Encoded as an address is: the names hold a blank.
    return item < 0 ? QString()
                    : QStringLiteral("file://") + QString(m_clips[item]).replace(' ', "%20");
}

void MediaControlsTest::commandsActAsTheKeys_data() {
    QTest::addColumn<bool>("fromControls");
    QTest::newRow("from the desktop's controls") << true;
    QTest::newRow("from the keys") << false;
}

void MediaControlsTest::commandsActAsTheKeys() {
    QFETCH(bool, fromControls);
    struct Step {
        const char* method;
        const char* key;
        int item; // the clip shown after it; -1 once the show is over
        const char* status;
    };
    const Step steps[] = {
        {"Next", "b", 1, "Playing"},     {"Next", "b", 2, "Playing"},
        {"Next", "b", 0, "Playing"},     {"Previous", "z", 2, "Playing"},
        {"Pause", "c", 2, "Paused"},     {"Play", "x", 2, "Playing"},
        {"PlayPause", "c", 2, "Paused"}, {"PlayPause", "x", 2, "Playing"},
        {"Stop", "v", -1, "Stopped"},
    };
    ProgramOnItsOwnBus run;
    saveShow(run.settings);
    QVERIFY(run.start({"--start"}));
    MediaControlsClient& controls = *run.controls;
    QVERIFY(shows(controls, 0, "Playing"));

    int item = 0;
    QString status = QStringLiteral("Playing");
    for (const Step& step : steps) {
        const qsizetype urlsBefore = controls.signalled("Metadata").size();
        const qsizetype statusesBefore = controls.signalled("PlaybackStatus").size();
        if (fromControls) {
            const QDBusMessage reply = controls.call(kPlayer, step.method);
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        } else {
            QVERIFY(typeInTheShow(step.key));
        }
        QVERIFY(shows(controls, step.item, step.status));
        // Every change came as a signal, too.
        if (step.item != item)
            QVERIFY2(signalledSince(controls, "Metadata", urlsBefore, addressOf(step.item)),
                     step.method);
        if (step.status != status)
            QVERIFY2(signalledSince(controls, "PlaybackStatus", statusesBefore,
                                    QString::fromLatin1(step.status)),
                     step.method);
        item = step.item;
        status = QString::fromLatin1(step.status);
    }
    // Stop ends the show, not the program.
    QCOMPARE(run.program->process().state(), QProcess::Running);
}

void MediaControlsTest::lockRefusesStopAndQuit() {
    ProgramOnItsOwnBus run;
    saveShow(run.settings);
    {
        SettingsStore store;
        SetPasswordLock(store, QStringLiteral("1"), QStringLiteral("pw"));
        store.flush();
    }
    QVERIFY(run.start({"--start"}));
    MediaControlsClient& controls = *run.controls;
    QVERIFY(shows(controls, 0, "Playing"));

    for (const auto& [interface, method] :
         {std::pair(kPlayer, "Stop"),
          std::pair(QStringLiteral("org.mpris.MediaPlayer2"), "Quit")}) {
        const QDBusMessage reply = controls.call(interface, method);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    }
    // The rest still work, after the refused ones, in the show that runs on.
    QCOMPARE(controls.call(kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
    QVERIFY(shows(controls, 1, "Playing"));
    QCOMPARE(controls.call(kPlayer, "Pause").type(), QDBusMessage::ReplyMessage);
    QVERIFY(shows(controls, 1, "Paused"));
    QVERIFY(!AnyWindowNamed(kPasswordDialogTitle));
    QCOMPARE(run.program->process().state(), QProcess::Running);
}

void MediaControlsTest::playStartsTheSavedShow() {
    ProgramOnItsOwnBus run;
    saveShow(run.settings);
    QVERIFY(run.start({}));
    MediaControlsClient& controls = *run.controls;
    // Play is offered once the lists have loaded.
    QVERIFY(QTest::qWaitFor([&] { return controls.property(kPlayer, "CanPlay").toBool(); }, 30000));
    QCOMPARE(controls.status(), QStringLiteral("Stopped"));
    QVERIFY(!AnyWindowNamed(kFullscreenShowTitle));

    QCOMPARE(controls.call(kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    QVERIFY(waitForWindowNamed(kFullscreenShowTitle));
    QVERIFY(shows(controls, 0, "Playing"));
    QCOMPARE(controls.property(kPlayer, "CanGoNext").toBool(), true);
}

void MediaControlsTest::wallFollowsTheWindowActiveLast() {
    ProgramOnItsOwnBus run;
    // The first window starts with clip 1, the second with clip 2.
    saveShow(run.settings, 2);
    QVERIFY(run.start({"--start"}));
    MediaControlsClient& controls = *run.controls;
    // A window's caption keeps naming the item it started with.
    const std::optional<QString> first = waitForWindowNamed("^Now playing .*clip 1");
    const std::optional<QString> second = waitForWindowNamed("^Now playing .*clip 2");
    QVERIFY(first && second);
    const auto showing = [&](const QString& window, int item) {
        return QTest::qWaitFor([&] { return LooksLike(colourInMiddleOf(window), m_colours[item]); },
                               30000);
    };
    QVERIFY(showing(*first, 0) && showing(*second, 1));

    // Each Next goes to the window active last, and the controls name what it shows.
    const struct {
        const QString& window;
        int itemBefore;
        int itemAfter;
    } turns[] = {{*first, 0, 2}, {*second, 1, 0}};
    for (const auto& turn : turns) {
        QVERIFY(activateWindow(turn.window));
        QVERIFY(
            QTest::qWaitFor([&] { return controls.url() == addressOf(turn.itemBefore); }, 30000));
        QCOMPARE(controls.call(kPlayer, "Next").type(), QDBusMessage::ReplyMessage);
        QVERIFY(
            QTest::qWaitFor([&] { return controls.url() == addressOf(turn.itemAfter); }, 30000));
        QVERIFY(showing(turn.window, turn.itemAfter));
    }
    // The first window kept what the first Next gave it.
    QVERIFY(showing(*first, 2));
}

void MediaControlsTest::runsOnWithoutASessionBus() {
    TempSettings settings;
    saveShow(settings);
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_media.filePath("no-bus"));
    RunningProgram program(environment);
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    QVERIFY(waitForWindowNamed(kFullscreenShowTitle));
    QVERIFY(QTest::qWaitFor([&] { return LooksLike(middleOfTheScreen(), m_colours[0]); }, 30000));
    // Nothing is said of the missing bus: a show's output holds only what goes wrong with it.
    QCOMPARE(program.errorOutput().split('\n').filter("bus", Qt::CaseInsensitive), QStringList());
}

void MediaControlsTest::nameOfItsOwnBesideAnotherProgram_data() {
    QTest::addColumn<bool>("nameTaken");
    QTest::newRow("alone") << false;
    QTest::newRow("beside another program") << true;
}

void MediaControlsTest::nameOfItsOwnBesideAnotherProgram() {
    QFETCH(bool, nameTaken);
    ProgramOnItsOwnBus run;
    if (nameTaken)
        QVERIFY(run.bus.connection().registerService(kName));
    saveShow(run.settings);
    QVERIFY(run.start({}, nameTaken));
    MediaControlsClient& controls = *run.controls;
    const QString root = QStringLiteral("org.mpris.MediaPlayer2");
    QCOMPARE(controls.property(root, "Identity").toString(), QStringLiteral("Kestrelview"));
    QCOMPARE(controls.property(root, "DesktopEntry").toString(), QStringLiteral("kestrelview"));
    QCOMPARE(controls.property(root, "CanQuit").toBool(), true);
    QCOMPARE(controls.property(root, "CanRaise").toBool(), true);
    // Raise brings the main window back from the task bar.
    const QString mainWindow = run.program->mainWindow();
    const auto mainWindowShown = [&] {
        return xdotool({"search", "--onlyvisible", "--name", "^Kestrelview$"})
            .value_or(QStringList())
            .contains(mainWindow);
    };
    QVERIFY(xdotool({"windowminimize", "--sync", mainWindow}));
    QVERIFY(QTest::qWaitFor([&] { return !mainWindowShown(); }, 30000));
    QCOMPARE(controls.call(root, "Raise").type(), QDBusMessage::ReplyMessage);
    QVERIFY(QTest::qWaitFor(mainWindowShown, 30000));
    // Quit closes the program as closing its main window does.
    QCOMPARE(controls.call(root, "Quit").type(), QDBusMessage::ReplyMessage);
    QVERIFY(run.program->process().waitForFinished(60000));
    QCOMPARE(run.program->process().exitCode(), 0);
}

QTEST_MAIN(MediaControlsTest)
#include "media_controls_xvfb_test.moc"
