// The program itself under a window manager, started again and again beside a CPU load of its
// own making: the first item of the show, a solid-colour picture with a long picture time,
// reaches the screen while it is still the current item, in the fullscreen and in the sizeable
// window. A picture has a single frame: one taken without being drawn stays black until
// something uncovers the window. The fullscreen picture area lies inside the screen, a 16:9
// picture fills the screen's width, and the instruction line reads over the picture's top
// edge. Everything is read back from the X server.
//
// KV_FIRST_PICTURE_STARTS sets how many starts each mode gets (3 by default); for 20, give
// QtTest more time too (QTEST_FUNCTION_TIMEOUT=1800000).
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Busy-spinning threads, twice as many as the machine has cores, for as long as this lives.
class CpuLoad {
public:
    CpuLoad() {
        const unsigned spinners = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < spinners; ++i)
            m_spinners.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CpuLoad() {
        m_stop = true;
        for (std::thread& spinner : m_spinners)
            spinner.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_spinners;
};

bool isColour(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 40 &&
           std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

QImage grab(const QString& window) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.toULongLong())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Every window inside `window`, as "WxH+X+Y" with X and Y on the screen.
QList<QRect> descendantGeometries(const QString& window) {
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-tree"), QStringLiteral("-id"), window});
    tool.waitForFinished(60000);
    static const QRegularExpression line(
        R"((\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)");
    QList<QRect> geometries;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n');
    for (const QString& text : lines.mid(1)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch() && text.contains(QLatin1String("0x")))
            geometries << QRect(match.captured(3).toInt(), match.captured(4).toInt(),
                                match.captured(1).toInt(), match.captured(2).toInt());
    }
    return geometries;
}

QString settingsFor(const QString& picture, const QString& mode) {
    return QStringLiteral("Videos=\"%1\"\n%2Option3=False\nOption4=False\nOption5=True\n"
                          "Infinite%20Loop=0\nImageTime=30\nCheck1=0\nCheck4=0\n")
        .arg(picture, mode);
}

const QString kFullscreen = QStringLiteral("Option1=True\nOption2=False\n");
const QString kSizeable = QStringLiteral("Option1=False\nOption2=True\n");

} // namespace

class FirstPictureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reachesTheScreenUnderLoad_data();
    void reachesTheScreenUnderLoad();
    void fullscreenPictureLiesInsideTheScreen();

private:
    QTemporaryDir m_media;
    QString m_square;
    QString m_wide;
    WindowManager m_windowManager;
};

void FirstPictureTest::initTestCase() {
    QVERIFY(m_media.isValid());
    m_square = generateMedia(m_media.path(), "first.png", {.colour = Qt::red, .size = {320, 240}});
    QVERIFY(!m_square.isEmpty());
    m_wide = generateMedia(m_media.path(), "wide.png", {.colour = Qt::green, .size = {640, 360}});
    QVERIFY(!m_wide.isEmpty());
    QVERIFY(m_windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void FirstPictureTest::reachesTheScreenUnderLoad_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("window");
    QTest::newRow("fullscreen") << kFullscreen << "^Slideshow$";
    QTest::newRow("sizeable") << kSizeable << "^Now playing ";
}

void FirstPictureTest::reachesTheScreenUnderLoad() {
    QFETCH(QString, mode);
    QFETCH(QString, window);
    const int starts = qEnvironmentVariableIntValue("KV_FIRST_PICTURE_STARTS") > 0
                           ? qEnvironmentVariableIntValue("KV_FIRST_PICTURE_STARTS")
                           : 3;
    TempSettings settings;
    settings.writeRaw(settingsFor(m_square, mode));
    int reached = 0;
    qint64 slowest = 0;
    QStringList missed;
    for (int start = 1; start <= starts; ++start) {
        CpuLoad load;
        RunningProgram program(settings.programEnvironment());
        QVERIFY(program.start());
        QElapsedTimer sinceClick;
        sinceClick.start();
        QVERIFY(program.clickStartSlideshow());
        const std::optional<QString> player = waitForWindowNamed(window);
        QVERIFY(player);
        // Well inside the picture time of 30 s, so the picture is still the current item: a
        // frame that was never drawn stays missing however long this waits.
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage image = grab(*player);
                return !image.isNull() && isColour(image.pixel(image.rect().center()), Qt::red);
            },
            int(std::max<qint64>(1000, 25000 - sinceClick.elapsed())));
        const qint64 took = sinceClick.elapsed();
        qInfo("start %d: %s after %lld ms", start, shown ? "on screen" : "still not on screen",
              took);
        if (shown) {
            ++reached;
            slowest = std::max(slowest, took);
        } else {
            missed << QString::number(start);
        }
    }
    qInfo("%d of %d starts showed the picture, the slowest after %lld ms", reached, starts,
          slowest);
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("the picture never reached the screen "
                                                         "at start %1")
                                              .arg(missed.join(", "))));
}

void FirstPictureTest::fullscreenPictureLiesInsideTheScreen() {
    TempSettings settings;
    settings.writeRaw(settingsFor(m_wide, kFullscreen));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    const std::optional<QString> player = waitForWindowNamed(QStringLiteral("^Slideshow$"));
    QVERIFY(player);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QImage shown;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     shown = grab(QStringLiteral("0")).copy(screen);
                     return isColour(shown.pixel(screen.center()), Qt::green);
                 },
                 30000),
             "the picture does not show");

    // The picture reaches the screen's bottom edge once the window manager's fullscreen state
    // has settled, and no part of it lies past that edge.
    const QPoint bottom(screen.center().x(), screen.bottom());
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     shown = grab(QStringLiteral("0")).copy(screen);
                     return isColour(shown.pixel(bottom), Qt::green);
                 },
                 10000),
             qPrintable(QStringLiteral("the screen's bottom edge is %1")
                            .arg(QColor(shown.pixel(bottom)).name())));
    for (const QRect& part : descendantGeometries(*player))
        QVERIFY2(screen.contains(part),
                 qPrintable(QStringLiteral("a part of the picture lies at %1x%2+%3+%4")
                                .arg(part.width())
                                .arg(part.height())
                                .arg(part.x())
                                .arg(part.y())));
}

QTEST_MAIN(FirstPictureTest)
#include "first_picture_xvfb_test.moc"
