// The several-windows mode tiles its windows by their outer edges, title bar and border included,
// on a 1920 x 1080 screen at 96 dots per inch: in a bare X session, and under a window manager
// (openbox), which frames a window only some time after it has been shown.
#include "RunningProgram.h"
#include "ShowFixture.h"
#include "WindowManager.h"
#include "platform/Twips.h"

#include <QtTest>
#include <optional>

namespace {

// The visible children of the root window as xdotool reads them from outside the program: the
// program's own windows where nothing frames them, their frames under a window manager. Nothing
// when the search failed, as it does now and then while windows come and go.
std::optional<QHash<WId, QRect>> rootChildren() {
    const std::optional<QStringList> lines =
        xdotool({"search", "--maxdepth", "1", "--onlyvisible", "--name", "", "getwindowgeometry",
                 "--shell", "%@"});
    if (!lines)
        return std::nullopt;
    QHash<WId, QRect> children;
    WId window = 0;
    QRect rect;
    for (const QString& line : *lines) {
        const QStringList field = line.split('=');
        if (field.size() != 2)
            continue;
        const int value = field[1].toInt();
        if (field[0] == "WINDOW")
            window = field[1].toULongLong();
        else if (field[0] == "X")
            rect.moveLeft(value);
        else if (field[0] == "Y")
            rect.moveTop(value);
        else if (field[0] == "WIDTH")
            rect.setWidth(value);
        else if (field[0] == "HEIGHT")
            children.insert(window, QRect(rect.topLeft(), QSize(rect.width(), value)));
    }
    return children;
}

// The window's outer rectangle seen from outside: the window itself when it sits on the root,
// else the smallest root child (its frame) around it.
std::optional<QRect> outerEdges(const QHash<WId, QRect>& children, const QWidget& window) {
    if (children.contains(window.winId()))
        return children.value(window.winId());
    const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
    std::optional<QRect> frame;
    for (const QRect& child : children)
        if (child.contains(client) && child != client &&
            (!frame || child.width() * child.height() < frame->width() * frame->height()))
            frame = child;
    return frame;
}

bool within1Pixel(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Window k (from 0) of a tiling of 5200 x 4200 twips: six to a row on this screen.
QRect tile(int k) {
    const QPoint place = k < 6 ? QPoint(5200 * k, 0) : QPoint(0, 4200);
    return QRect(twips::toPixels(place.x()), twips::toPixels(place.y()), twips::toPixels(5200),
                 twips::toPixels(4200));
}

// What keeps the windows from their tiles, seen from outside and by Qt; empty once each sits
// where it belongs. A window that a window manager has not framed yet is not settled.
QStringList tilingFaults(const QHash<WId, QRect>& children, const QList<PlayerWindow*>& windows,
                         bool framed) {
    QStringList faults;
    for (int k = 0; k < windows.size(); ++k) {
        const QWidget& window = *windows[k];
        const QString name = QStringLiteral("window %1: ").arg(k + 1);
        if (children.contains(window.winId()) == framed) {
            faults << name + (framed ? "no frame yet" : "framed without a window manager");
            continue;
        }
        const std::optional<QRect> outside = outerEdges(children, window);
        if (!outside || !within1Pixel(*outside, tile(k)))
            faults << name + "outer edges at " + (outside ? describe(*outside) : "none") +
                          " seen from outside, expected " + describe(tile(k));
        if (!within1Pixel(window.frameGeometry(), tile(k)))
            faults << name + "frame geometry " + describe(window.frameGeometry()) + ", expected " +
                          describe(tile(k));
    }
    return faults;
}

} // namespace

class TilingTest : public QObject {
    Q_OBJECT
private slots:
    void tilesByOuterEdges_data();
    void tilesByOuterEdges();
};

void TilingTest::tilesByOuterEdges_data() {
    QTest::addColumn<bool>("windowManager");
    // Without one first, so that no window manager is left over from the other row.
    QTest::newRow("no window manager") << false;
    QTest::newRow("openbox") << true;
}

void TilingTest::tilesByOuterEdges() {
    QFETCH(bool, windowManager);
    QCOMPARE(twips::screenWidth(), 28800);
    std::optional<WindowManager> openbox;
    if (windowManager) {
        openbox.emplace();
        QVERIFY2(openbox->started(), "openbox did not start");
        QTRY_VERIFY_WITH_TIMEOUT(WindowManager::manages(), 10000);
    }
    QCOMPARE(WindowManager::manages(), windowManager);

    ShowFixture show(
        {"/m/1.mp4", "/m/2.mp4", "/m/3.mp4", "/m/4.mp4", "/m/5.mp4", "/m/6.mp4", "/m/7.mp4"});
    show.options.setMode(3);
    show.options.windowCountBox = QStringLiteral("7");
    show.start();
    QList<PlayerWindow*> windows;
    for (ScriptedPlayer* player : show.players)
        windows << ShowFixture::windowOf(*player);
    QCOMPARE(windows.size(), 7);

    // Seen once settled: a second look could meet a failed search.
    QStringList faults;
    QHash<WId, QRect> children;
    const bool settled = QTest::qWaitFor(
        [&] {
            const std::optional<QHash<WId, QRect>> seen = rootChildren();
            faults = seen ? tilingFaults(children = *seen, windows, windowManager)
                          : QStringList{QStringLiteral("xdotool's search failed")};
            return faults.isEmpty();
        },
        20000);
    QVERIFY2(settled, qPrintable(faults.join(QStringLiteral("; "))));
    int rowOneBottom = 0;
    for (int k = 0; k < 6; ++k)
        rowOneBottom = std::max(rowOneBottom, outerEdges(children, *windows[k])->bottom());
    QVERIFY2(outerEdges(children, *windows[6])->top() > rowOneBottom, "the rows overlap");
    // The window reads its size back as set, the frame included.
    for (PlayerWindow* window : windows) {
        QCOMPARE(window->twipsWidth(), 5200);
        QCOMPARE(window->twipsHeight(), 4200);
    }
    for (PlayerWindow* window : windows)
        window->unload();
}

QTEST_MAIN(TilingTest)
#include "tiling_xvfb_test.moc"
