// The program itself, under openbox, on an X screen of 3840 x 1080 split into two monitors side by
// side, with its main window on the right one: every play mode opens its windows on that
// monitor, the fullscreen window covering it whole. The monitors live on an X server of the
// test's own, as the usual test screen is too small to hold two.
#include "GeneratedMedia.h"
#include "PrivateXServer.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "XWindowGeometry.h"

#include <QtTest>
#include <memory>

namespace {

const QRect kRightMonitor(1920, 0, 1920, 1080);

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
    std::unique_ptr<PrivateXServer> m_server;
};

void ShowMonitorTest::initTestCase() {
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), QStringLiteral("a.mp4"), {.seconds = 60});
    QVERIFY(!m_clip.isEmpty());
    m_server = std::make_unique<PrivateXServer>(QSize(3840, 1080));
    QVERIFY(m_server->started());
    QVERIFY(m_server->addMonitor("left", QRect(0, 0, 1920, 1080)));
    QVERIFY(m_server->addMonitor("right", kRightMonitor));
}

void ShowMonitorTest::cleanupTestCase() {
    m_server.reset();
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
