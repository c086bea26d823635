// The program itself, under openbox, on an X screen of 3840 x 1080 split into two monitors, with
// "Show on every monitor" ticked: the fullscreen mode plays in a window on each monitor, each
// covering its monitor, and ESC typed in either window ends both; the several-windows mode opens
// a wall on each monitor.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "PrivateXServer.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "XWindowGeometry.h"

#include <QtTest>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>

namespace {

// The two monitors sit side by side on the 3840 x 1080 screen; fullscreen windows must match these
// rects exactly, and wall windows must lie inside them.
const QRect kLeftMonitor(0, 0, 1920, 1080);
const QRect kRightMonitor(1920, 0, 1920, 1080);
const QColor kClipColour(Qt::red);

// Both tests append these settings lines, which turn on every-monitor mode and make the show loop,
// so the clip is still showing while the checks poll.
const QString kEveryMonitor = QStringLiteral("Show%20On%20Every%20Monitor=1\nInfinite%20Loop=1\n");

// What the X server shows at `at` on its screen.
QColor ShownOnScreen(Display* display, QPoint at) {
    // Reads a single pixel of the root window, which is what the server shows at that point.
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), at.x(), at.y(), 1, 1, AllPlanes, ZPixmap);
    // If the read fails, an invalid QColor is returned.
    if (!image)
        return {};
    // The low 24 bits are taken as 0xRRGGBB.
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // The pixel value was copied out above, so the image can be freed before returning.
    XDestroyImage(image);
    return QColor::fromRgb(QRgb(pixel & 0xffffff));
}

} // namespace

class EveryMonitorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fullscreenPlaysOnEachMonitorAndEscEndsAll();
    void wallOnEachMonitor();

private:
    QTemporaryDir m_media;
    QString m_clip;
    std::unique_ptr<PrivateXServer> m_server;
    // Opened once in initTestCase and used by both tests for screen reads; cleanupTestCase closes
    // it before stopping the server.
    Display* m_display = nullptr;
};

void EveryMonitorTest::initTestCase() {
    QVERIFY(m_media.isValid());
    m_clip = generateMedia(m_media.path(), QStringLiteral("a.mp4"),
                           {.seconds = 60, .colour = kClipColour});
    QVERIFY(!m_clip.isEmpty());
    // The server must be running with both monitors added before the display is opened and before
    // any program starts.
    m_server = std::make_unique<PrivateXServer>(QSize(3840, 1080));
    QVERIFY(m_server->started());
    QVERIFY(m_server->addMonitor("left", kLeftMonitor));
    QVERIFY(m_server->addMonitor("right", kRightMonitor));
    m_display = XOpenDisplay(nullptr);
    QVERIFY(m_display);
}

void EveryMonitorTest::cleanupTestCase() {
    if (m_display)
        XCloseDisplay(m_display);
    m_server.reset();
}

void EveryMonitorTest::fullscreenPlaysOnEachMonitorAndEscEndsAll() {
    TempSettings settings;
    // The clip is listed twice, giving one item for each monitor's window.
    settings.writeRaw(QStringLiteral("Videos=\"%1;%1\"\nOption1=True\n").arg(m_clip) +
                      kEveryMonitor);
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    QStringList seen;
    // Polls until there are exactly two Slideshow windows whose client areas equal the two
    // monitors. A window without geometry counts as an empty rect, which matches neither monitor,
    // and seen is rebuilt on each poll so the failure message shows the last reading.
    const std::optional<QStringList> windows = waitForWindowsNamed(
        QStringLiteral("^Slideshow$"),
        [&](const QStringList& found) {
            seen.clear();
            QList<QRect> areas;
            for (const QString& window : found) {
                areas << clientArea(window).value_or(QRect());
                seen << describe(areas.last());
            }
            return areas.size() == 2 && areas.contains(kLeftMonitor) &&
                   areas.contains(kRightMonitor);
        },
        30000);
    QVERIFY2(windows, qPrintable("fullscreen windows at " + seen.join("; ")));

    // Each window plays its item: the clip's colour in the middle of each monitor.
    QColor left;
    QColor right;
    // QRect::center of the left monitor is (959, 539) and of the right one (2879, 539); both must
    // show the clip's red.
    const bool playing = QTest::qWaitFor(
        [&] {
            left = ShownOnScreen(m_display, kLeftMonitor.center());
            right = ShownOnScreen(m_display, kRightMonitor.center());
            return LooksLike(left, kClipColour) && LooksLike(right, kClipColour);
        },
        30000);
    QVERIFY2(playing,
             qPrintable(QStringLiteral("left %1, right %2").arg(left.name(), right.name())));

    // ESC in one window ends the show in both: only the main window is left.
    QVERIFY(xdotool({"key", "--window", windows->last(), "Escape"}));
    // The pattern matches the show windows and the main window, with or without a title suffix;
    // the wait succeeds only when the main window alone is left.
    const bool ended =
        waitForWindowsNamed(
            QStringLiteral("^(Slideshow|Kestrelview( - .*)?)$"),
            [&](const QStringList& found) { return found == QStringList{program.mainWindow()}; },
            30000)
            .has_value();
    QVERIFY2(ended, "a fullscreen window stayed after ESC");
}

void EveryMonitorTest::wallOnEachMonitor() {
    TempSettings settings;
    // A wall of two windows on each monitor is expected, so four windows in all.
    settings.writeRaw(QStringLiteral("Videos=\"%1;%1\"\nOption1=False\nOption3=True\n"
                                     "Number%20Of%20Videos=2\n")
                          .arg(m_clip) +
                      kEveryMonitor);
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    QStringList seen;
    const bool placed = waitForWindowsNamed(
                            QStringLiteral("^Now playing "),
                            [&](const QStringList& found) {
                                seen.clear();
                                int onLeft = 0;
                                int onRight = 0;
                                for (const QString& window : found) {
                                    const QRect area = clientArea(window).value_or(QRect());
                                    seen << describe(area);
                                    // The bool adds 1 only when the area lies wholly inside the
                                    // monitor; an empty rect from missing geometry adds nothing.
                                    onLeft += kLeftMonitor.contains(area);
                                    onRight += kRightMonitor.contains(area);
                                }
                                // For example, three windows on the left and one on the right keep
                                // the wait going.
                                return found.size() == 4 && onLeft == 2 && onRight == 2;
                            },
                            30000)
                            .has_value();
    QVERIFY2(placed, qPrintable("wall windows at " + seen.join("; ")));
}

QTEST_MAIN(EveryMonitorTest)
#include "every_monitor_xvfb_test.moc"
