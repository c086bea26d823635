// The program itself, under openbox, on an X screen of 3840 x 1080 split into two monitors side by
// side, with its main window on the right one: every play mode opens its windows on that
// monitor, the fullscreen window covering it whole. The monitors live on an X server of the
// test's own, as the usual test screen is too small to hold two.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>
#include <memory>

namespace {

const QRect kRightMonitor(1920, 0, 1920, 1080);

// The client area of an X window, as xdotool reads it.
std::optional<QRect> clientArea(const QString& window) {
    const std::optional<QStringList> shell = xdotool({"getwindowgeometry", "--shell", window});
    if (!shell)
        return std::nullopt;
    QHash<QString, int> field;
    for (const QString& line : *shell)
        field.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return QRect(field.value("X"), field.value("Y"), field.value("WIDTH"), field.value("HEIGHT"));
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

} // namespace

class ShowMonitorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void opensOnTheMainWindowsMonitor_data();
    void opensOnTheMainWindowsMonitor();

private:
    QTemporaryDir m_media;
    QString m_clip;
    QProcess m_server;
    std::unique_ptr<WindowManager> m_windowManager;
};

void ShowMonitorTest::initTestCase() {
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), QStringLiteral("a.mp4"), {.seconds = 60});
    QVERIFY(!m_clip.isEmpty());
    // The server picks a free display and writes its number to its output.
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "3840x1080x24",
                                            "-nolisten", "tcp", "-noreset"});
    QVERIFY(QTest::qWaitFor([&] { return m_server.canReadLine(); }, 30000));
    const QByteArray display = m_server.readLine().trimmed();
    QVERIFY(!display.isEmpty());
    // Every program the test starts from now on works on that server.
    qputenv("DISPLAY", ":" + display);
    m_windowManager = std::make_unique<WindowManager>();
    QVERIFY(m_windowManager->started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    QVERIFY(QProcess::execute(QStringLiteral("xrandr"), {"--setmonitor", "left",
                                                          "1920/508x1080/286+0+0", "screen"}) == 0);
    QVERIFY(QProcess::execute(QStringLiteral("xrandr"), {"--setmonitor", "right",
                                                          "1920/508x1080/286+1920+0", "none"}) == 0);
}

void ShowMonitorTest::cleanupTestCase() {
    m_windowManager.reset();
    m_server.terminate();
    m_server.waitForFinished();
}

void ShowMonitorTest::opensOnTheMainWindowsMonitor_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<int>("windows");
    QTest::addColumn<bool>("wholeMonitor"); // each window covers the monitor, else lies within it
    QTest::newRow("fullscreen") << QStringLiteral("Option1=True\nOption2=False\nOption3=False\n")
                                << QStringLiteral("^Slideshow$") << 1 << true;
    QTest::newRow("sizeable") << QStringLiteral("Option1=False\nOption2=True\nOption3=False\n")
                              << QStringLiteral("^Now playing ") << 1 << false;
    QTest::newRow("several windows")
        << QStringLiteral("Option1=False\nOption2=False\nOption3=True\nNumber%20Of%20Videos=2\n")
        << QStringLiteral("^Now playing ") << 2 << false;
}

void ShowMonitorTest::opensOnTheMainWindowsMonitor() {
    QFETCH(QString, mode);
    QFETCH(QString, windowName);
    QFETCH(int, windows);
    QFETCH(bool, wholeMonitor);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1;%1\"\nInfinite%20Loop=1\n").arg(m_clip) + mode);
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(xdotool({"windowmove", "--sync", program.mainWindow(), "2400", "200"}));
    QVERIFY(program.clickStartSlideshow());

    QStringList seen;
    const bool placed = waitForWindowsNamed(
                            windowName,
                            [&](const QStringList& found) {
                                seen.clear();
                                bool all = found.size() == windows;
                                for (const QString& window : found) {
                                    const QRect area = clientArea(window).value_or(QRect());
                                    seen << describe(area);
                                    all = all && (wholeMonitor ? area == kRightMonitor
                                                               : kRightMonitor.contains(area));
                                }
                                return all;
                            },
                            20000)
                            .has_value();
    QVERIFY2(placed, qPrintable(seen.join("; ")));
}

QTEST_MAIN(ShowMonitorTest)
#include "show_monitor_xvfb_test.moc"
