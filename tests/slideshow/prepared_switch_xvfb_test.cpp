// The program itself plays a fullscreen show in order of clips and pictures, and the screen is
// read back many times a second while it plays: the next item is ready before it is due, so
// from one item to the next the screen never shows black, and after a clip the next item's first
// frame shows within three frame periods of the moment the clip's last frame (white) is due. A
// loaded machine may miss that now and then: the show is played again before the rule counts as
// broken; black or a wrong item counts at once.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kClipFrames = 30;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
constexpr int kShows = 5;

struct Item {
    QString fileName;
    QColor colour;
};

const Item kItems[] = {
    {"1.mp4", Qt::red},          {"2.mkv", Qt::green},  {"3.png", Qt::magenta},
    {"4.mp4", Qt::blue},         {"5.webm", Qt::yellow}, {"6.jpg", Qt::cyan},
    {"7.mp4", QColor(255, 128, 0)}, {"8.png", QColor(128, 0, 255)}, {"9.mkv", QColor(0, 128, 128)},
};

bool isClip(const Item& item) {
    return !item.fileName.endsWith(".png") && !item.fileName.endsWith(".jpg");
}

// What the middle of the screen showed, from a moment on: an item, its last frame, or else.
struct Seen {
    enum Kind { ItemFrame, LastFrame, Other };
    Kind kind;
    int item; // of an item's frame
    double atMs;
    QColor colour;
};

Seen classify(const QColor& pixel, int lastItem, double atMs) {
    if (LooksLike(pixel, Qt::white))
        return {Seen::LastFrame, lastItem, atMs, pixel};
    for (int i = 0; i < int(std::size(kItems)); ++i)
        if (LooksLike(pixel, kItems[i].colour))
            return {Seen::ItemFrame, i, atMs, pixel};
    return {Seen::Other, -1, atMs, pixel};
}

} // namespace

class PreparedSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nextItemFollowsTheLastFrameAtOnce();

private:
    // What one show put on screen, change by change, from the first item's first frame until
    // the last item has gone.
    QList<Seen> playShow();

    QTemporaryDir m_media;
    QStringList m_files;
};

void PreparedSwitchTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (const Item& item : kItems) {
        MediaOptions options{.seconds = kClipFrames / double(kFramesPerSecond),
                             .colour = item.colour,
                             .size = {640, 360},
                             .framesPerSecond = kFramesPerSecond};
        // A clip's last frame is white.
        if (isClip(item))
            options.videoFilter =
                QStringLiteral("drawbox=x=0:y=0:w=iw:h=ih:t=fill:color=0xffffff:enable='gte(n,%1)'")
                    .arg(kClipFrames - 1);
        m_files << generateMedia(m_media.path(), item.fileName, options);
        QVERIFY(!m_files.last().isEmpty());
    }
}

QList<Seen> PreparedSwitchTest::playShow() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\nOption3=False\n"
                                     "Option4=False\nOption5=True\nInfinite%20Loop=0\n"
                                     "ImageTime=1\nCheck1=0\nCheck2=1\nCheck4=0\n")
                          .arg(m_files.join(';')));
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    if (!program.start() || !program.clickStartSlideshow())
        return {};
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint middle = screen->geometry().center();
    const int last = int(std::size(kItems)) - 1;
    QList<Seen> changes;
    QElapsedTimer clock;
    clock.start();
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        const QColor pixel =
            screen->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
        const int current = changes.isEmpty() ? -1 : changes.last().item;
        const Seen seen = classify(pixel, current, double(clock.nsecsElapsed()) / 1e6);
        if (changes.isEmpty() && !(seen.kind == Seen::ItemFrame && seen.item == 0))
            continue; // the main window, or the player window before its first frame
        const bool lastGone = current == last && !(seen.kind == Seen::ItemFrame && seen.item == last);
        if (lastGone && seen.kind != Seen::LastFrame)
            break;
        if (changes.isEmpty() || changes.last().kind != seen.kind ||
            changes.last().item != seen.item)
            changes << seen;
        QThread::msleep(1);
    }
    return changes;
}

void PreparedSwitchTest::nextItemFollowsTheLastFrameAtOnce() {
    QStringList slowSwitches;
    for (int show = 1; show <= kShows; ++show) {
        const QList<Seen> changes = playShow();
        QStringList described;
        for (const Seen& seen : changes)
            described << (seen.kind == Seen::Other       ? seen.colour.name()
                          : seen.kind == Seen::LastFrame ? QStringLiteral("white")
                                                         : QString::number(seen.item + 1));
        // Every item in turn, a clip's last frame between it and the next; nothing else.
        QList<int> items;
        for (const Seen& seen : changes) {
            QVERIFY2(seen.kind != Seen::Other, qPrintable(described.join(' ')));
            if (seen.kind == Seen::ItemFrame)
                items << seen.item;
        }
        QList<int> expected;
        for (int i = 0; i < int(std::size(kItems)); ++i)
            expected << i;
        QVERIFY2(items == expected, qPrintable(described.join(' ')));

        // From a clip's first frame to the next item's, against the moment its last frame is due.
        slowSwitches.clear();
        QStringList switches;
        const Seen* firstOfClip = nullptr;
        for (const Seen& seen : changes) {
            if (seen.kind != Seen::ItemFrame)
                continue;
            if (firstOfClip) {
                const double lastFrameDue = firstOfClip->atMs + (kClipFrames - 1) * kFrameMs;
                const double late = seen.atMs - lastFrameDue;
                switches << QString::number(late, 'f', 0);
                if (late > 3 * kFrameMs)
                    slowSwitches << QStringLiteral("%1 to %2: %3 ms after the last frame")
                                        .arg(firstOfClip->item + 1)
                                        .arg(seen.item + 1)
                                        .arg(late, 0, 'f', 0);
            }
            firstOfClip = isClip(kItems[seen.item]) ? &seen : nullptr;
        }
        qInfo().noquote() << "show" << show << "next first frames after the last frame was due, ms:" << switches.join(' ');
#ifdef KV_SANITIZED
        // The sanitizers slow every frame: there the show is checked for black and order only.
        return;
#endif
        if (slowSwitches.isEmpty())
            return;
        qInfo().noquote() << "show" << show << "switched late:" << slowSwitches.join(", ");
    }
    QFAIL(qPrintable("every show switched late; the last: " + slowSwitches.join(", ")));
}

QTEST_MAIN(PreparedSwitchTest)
#include "prepared_switch_xvfb_test.moc"
