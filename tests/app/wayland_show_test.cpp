// The program on a Wayland session: under a headless weston it plays the saved show in each play
// mode, every window's video is on the compositor's screen, and a termination signal ends it
// cleanly while it draws.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <QtTest>

namespace {

constexpr char kSocket[] = "kestrelview-test";

// What the compositor shows, read through its screenshot tool; nothing when no screenshot could
// be taken.
std::optional<QImage> screenshot(const QProcessEnvironment& environment, const QString& folder) {
    QProcess shooter;
    shooter.setProcessEnvironment(environment);
    shooter.setWorkingDirectory(folder);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!endsWithin(shooter, 20000))
        return std::nullopt;
    QDir shots(folder, QStringLiteral("wayland-screenshot*.png"));
    std::optional<QImage> shot;
    for (const QString& name : shots.entryList()) {
        const QImage image(shots.filePath(name));
        if (!image.isNull())
            shot = image.convertToFormat(QImage::Format_RGB32);
        shots.remove(name);
    }
    return shot;
}

bool isRed(QColor colour) {
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

bool isGreen(QColor colour) {
    return colour.red() < 60 && colour.green() > 100 && colour.blue() < 60;
}

// The share of the screen's pixels in a colour, in thousandths.
int permilleOf(const QImage& shot, bool (*inColour)(QColor)) {
    qsizetype count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            count += inColour(QColor(line[x]));
    }
    return int(count * 1000 / (qsizetype(shot.width()) * shot.height()));
}

// A window's video covers at least this much of the 1280x720 screen even when the compositor
// places another window over a part of it.
constexpr int kWindowVideoPermille = 10;

} // namespace

class WaylandShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsTheShowOnTheCompositorsScreen_data();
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

void WaylandShowTest::playsTheShowOnTheCompositorsScreen_data() {
    QTest::addColumn<QString>("modeKeys");
    QTest::addColumn<int>("windows");
    QTest::newRow("fullscreen") << "Option1=True\nOption2=False\nOption3=False" << 1;
    QTest::newRow("sizeable") << "Option1=False\nOption2=True\nOption3=False" << 1;
    QTest::newRow("several windows") << "Option1=False\nOption2=False\nOption3=True" << 2;
}

void WaylandShowTest::playsTheShowOnTheCompositorsScreen() {
    QFETCH(QString, modeKeys);
    QFETCH(int, windows);
    // In order: a short red clip, then long green ones. Each window of a wall takes the next
    // item: both colours are on screen at once while the first window plays red.
    QTemporaryDir media;
    QStringList clips{
        generateMedia(media.path(), "1.mp4", {.seconds = 3, .colour = Qt::red, .audio = false})};
    for (int green = 0; green < windows; ++green)
        clips << generateMedia(media.path(), QStringLiteral("%1.mp4").arg(green + 2),
                               {.seconds = 60, .colour = Qt::green, .audio = false});
    QVERIFY(!clips.contains(QString()));
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\n%2\nNumber%20Of%20Videos=%3\nOption4=False\n"
                                     "Option5=True\nCheck4=0\nInfinite%20Loop=0\n")
                          .arg(clips.join(';'), modeKeys)
                          .arg(windows));
    const std::optional<QImage> before = screenshot(m_environment, m_shots.path());
    QVERIFY(before && permilleOf(*before, isRed) < kWindowVideoPermille);

    QProcessEnvironment environment = m_environment;
    environment.insert("XDG_CONFIG_HOME", settings.folder());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(KV_PROGRAM), {"--start"});
    QVERIFY(program.waitForStarted());
    int red = 0;
    int green = 0;
    const auto untilShown = [&](const std::function<bool()>& wanted) {
        const bool came = QTest::qWaitFor(
            [&] {
                const std::optional<QImage> shot = screenshot(m_environment, m_shots.path());
                red = shot ? permilleOf(*shot, isRed) : 0;
                green = shot ? permilleOf(*shot, isGreen) : 0;
                return wanted() || program.state() == QProcess::NotRunning;
            },
            60000);
        return came && wanted();
    };
    const auto seen = [&] {
        return QStringLiteral("the screen shows %1‰ red and %2‰ green").arg(red).arg(green);
    };
    QVERIFY2(untilShown([&] {
                 return red >= kWindowVideoPermille &&
                        (windows == 1 || green >= kWindowVideoPermille);
             }),
             qPrintable(seen()));
    QVERIFY2(untilShown([&] { return red < kWindowVideoPermille && green >= kWindowVideoPermille; }),
             qPrintable(seen()));

    // Ends while the render thread still draws: the surfaces go with the windows.
    program.terminate();
    QVERIFY2(endsWithin(program, 30000), "still running 30 s after being asked to end");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(WaylandShowTest)
#include "wayland_show_test.moc"
