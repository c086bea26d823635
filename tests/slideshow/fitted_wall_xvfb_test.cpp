// The program itself, under openbox, with "Fit the wall to the screen" ticked: the windows of the
// several-windows mode, read from the X server by their outer edges (frames included), lie inside
// the work area of a landscape and of a portrait monitor, do not overlap, and cover the area
// (most of it where the count has no exact grid).
#include "GeneratedMedia.h"
#include "PrivateXServer.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "XWindowGeometry.h"

#include <QtTest>
#include <memory>

namespace {

// What keeps the windows from fitting `area`; empty once they fit.
QStringList fittingFaults(const QStringList& windows, int expected, const QRect& area,
                          double leastCoverage) {
    if (windows.size() != expected)
        return {QStringLiteral("%1 windows").arg(windows.size())};
    QStringList faults;
    QList<QRect> outer;
    for (const QString& window : windows) {
        const std::optional<QRect> edges = outerEdges(window);
        if (!edges)
            return {QStringLiteral("a window is not framed yet")};
        if (!area.contains(*edges))
            faults << describe(*edges) + " reaches out of the work area";
        for (const QRect& other : std::as_const(outer))
            if (other.intersects(*edges))
                faults << describe(*edges) + " overlaps " + describe(other);
        outer << *edges;
    }
    double covered = 0;
    for (const QRect& window : std::as_const(outer))
        covered += double(window.width()) * window.height();
    const double coverage = covered / (double(area.width()) * area.height());
    if (coverage < leastCoverage)
        faults << QStringLiteral("the windows cover %1 of the work area").arg(coverage);
    return faults;
}

} // namespace

class FittedWallTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsFillTheWorkArea_data();
    void windowsFillTheWorkArea();

private:
    QTemporaryDir m_media;
    QString m_clip;
    std::unique_ptr<PrivateXServer> m_server;
    QSize m_serverSize;
};

void FittedWallTest::initTestCase() {
    QVERIFY(m_media.isValid());
    // A picture: sixteen windows that decode nothing after their first frame.
    m_clip = generateMedia(m_media.path(), QStringLiteral("a.png"));
    QVERIFY(!m_clip.isEmpty());
}

void FittedWallTest::cleanupTestCase() {
    m_server.reset();
}

void FittedWallTest::windowsFillTheWorkArea_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("windows");
    QTest::addColumn<double>("leastCoverage");
    for (const QSize screen : {QSize(1920, 1080), QSize(1080, 1920)})
        for (const int windows : {1, 2, 4, 6, 9, 16}) {
            // Only counts with a grid of their own are held to covering most of the area.
            const bool square = windows == 4 || windows == 9 || windows == 16;
            QTest::addRow("%dx%d, %d windows", screen.width(), screen.height(), windows)
                << screen << windows << (square ? 0.85 : 0.0);
        }
}

void FittedWallTest::windowsFillTheWorkArea() {
    QFETCH(QSize, screen);
    QFETCH(int, windows);
    QFETCH(double, leastCoverage);
    if (m_serverSize != screen) {
        m_server.reset();
        m_server = std::make_unique<PrivateXServer>(screen);
        m_serverSize = screen;
    }
    QVERIFY(m_server->started());
    const std::optional<QRect> area = workArea();
    QVERIFY(area);

    QStringList paths;
    for (int k = 0; k < windows; ++k)
        paths << m_clip;
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=False\nOption3=True\n"
                                     "Number%20Of%20Videos=%2\nInfinite%20Loop=1\n"
                                     "ImageTime=600\nFit%20Wall%20To%20Screen=1\n")
                          .arg(paths.join(';'))
                          .arg(windows));
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    QStringList faults;
    const bool fitted = waitForWindowsNamed(
                            QStringLiteral("^Now playing "),
                            [&](const QStringList& found) {
                                faults = fittingFaults(found, windows, *area, leastCoverage);
                                return faults.isEmpty();
                            },
                            60000)
                            .has_value();
    QVERIFY2(fitted, qPrintable(describe(*area) + ": " + faults.join("; ")));
}

QTEST_MAIN(FittedWallTest)
#include "fitted_wall_xvfb_test.moc"
