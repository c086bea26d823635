// The program on a Wayland session: under a headless weston it plays the saved show, the video
// is on the compositor's screen, and a termination signal ends it cleanly while it draws.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr char kSocket[] = "kestrelview-test";

// What the compositor shows at the middle of its screen, read through its screenshot tool;
// nothing when no screenshot could be taken.
std::optional<QColor> middleOfScreen(const QProcessEnvironment& environment,
                                     const QString& folder) {
    QProcess shooter;
    shooter.setProcessEnvironment(environment);
    shooter.setWorkingDirectory(folder);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!endsWithin(shooter, 20000))
        return std::nullopt;
    QDir shots(folder, QStringLiteral("wayland-screenshot*.png"));
    std::optional<QColor> colour;
    for (const QString& name : shots.entryList()) {
        const QImage shot(shots.filePath(name));
        if (!shot.isNull())
            colour = shot.pixelColor(shot.rect().center());
        shots.remove(name);
    }
    return colour;
}

bool isRed(const std::optional<QColor>& colour) {
    return colour && colour->red() > 200 && colour->green() < 60 && colour->blue() < 60;
}

bool isGreen(const std::optional<QColor>& colour) {
    return colour && colour->red() < 60 && colour->green() > 100 && colour->blue() < 60;
}

} // namespace

class WaylandShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsTheShowOnTheCompositorsScreen();

private:
    QTemporaryDir m_runtime; // the compositor's socket
    QTemporaryDir m_shots;
    QProcess m_compositor;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

void WaylandShowTest::initTestCase() {
    for (const char* tool : {"weston", "weston-screenshooter"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (./dev installs weston): no "
                                            "Wayland compositor to play on")
                                 .arg(QString::fromLatin1(tool))));
    }
    QVERIFY(m_runtime.isValid() && m_shots.isValid());
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner));
    m_environment.insert("XDG_RUNTIME_DIR", m_runtime.path());
    m_environment.insert("WAYLAND_DISPLAY", kSocket);
    m_environment.insert("QT_QPA_PLATFORM", "wayland");
    m_environment.remove("DISPLAY");
    m_compositor.setProcessEnvironment(m_environment);
    m_compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The GL renderer, as a desktop compositor has; --debug lets the screenshot tool read it.
    m_compositor.start(QStringLiteral("weston"),
                       {"--backend=headless-backend.so", "--use-gl", "--debug", "--no-config",
                        QStringLiteral("--socket=%1").arg(kSocket), "--width=1280",
                        "--height=720", "--idle-time=0"});
    QVERIFY(m_compositor.waitForStarted());
    const QString socket = m_runtime.filePath(kSocket);
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(socket); }, 30000),
             "the compositor made no socket");
}

void WaylandShowTest::cleanupTestCase() {
    if (m_compositor.state() == QProcess::NotRunning)
        return;
    m_compositor.terminate();
    endsWithin(m_compositor, 10000);
}

void WaylandShowTest::playsTheShowOnTheCompositorsScreen() {
    // A short red clip, then a long green one, in order: the screen must follow the show.
    QTemporaryDir media;
    const QString red =
        generateMedia(media.path(), "1.mp4", {.seconds = 3, .colour = Qt::red, .audio = false});
    const QString green =
        generateMedia(media.path(), "2.mp4", {.seconds = 60, .colour = Qt::green, .audio = false});
    QVERIFY(!red.isEmpty() && !green.isEmpty());
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1;%2\"\nOption1=True\nOption2=False\n"
                                     "Option3=False\nOption4=False\nOption5=True\nCheck4=0\n"
                                     "Infinite%20Loop=0\n")
                          .arg(red, green));
    QVERIFY(!isRed(middleOfScreen(m_environment, m_shots.path())));

    QProcessEnvironment environment = m_environment;
    environment.insert("XDG_CONFIG_HOME", settings.folder());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(KV_PROGRAM), {"--start"});
    QVERIFY(program.waitForStarted());
    std::optional<QColor> shown;
    const auto untilShown = [&](bool (*wanted)(const std::optional<QColor>&)) {
        const bool came = QTest::qWaitFor(
            [&] {
                shown = middleOfScreen(m_environment, m_shots.path());
                return wanted(shown) || program.state() == QProcess::NotRunning;
            },
            60000);
        return came && wanted(shown);
    };
    const auto seen = [&] {
        return QStringLiteral("the middle of the screen shows %1")
            .arg(shown ? shown->name() : QStringLiteral("nothing"));
    };
    QVERIFY2(untilShown(isRed), qPrintable(seen()));
    QVERIFY2(untilShown(isGreen), qPrintable(seen()));

    // Ends while the render thread still draws: the surfaces go with the windows.
    program.terminate();
    QVERIFY2(endsWithin(program, 30000), "still running 30 s after being asked to end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(WaylandShowTest)
#include "wayland_show_test.moc"
