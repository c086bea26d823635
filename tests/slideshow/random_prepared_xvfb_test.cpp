// The program itself plays a fullscreen show of two clips in random order, once: while the first
// clip still shows its body, before its white closing second, the program already holds the
// other clip open, getting it ready.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {

// Makes two clips, each a coloured body followed by a white closing second, sets up a fullscreen
// show of them and starts the program. The middle screen pixel is polled until a body colour
// shows, which tells which clip came first. Then the program's open descriptors under /proc are
// read over and over, and the test passes once the other clip's path is among them while that body
// colour is still on screen.
constexpr int kFramesPerSecond = 25;
// At 25 frames a second the body is 75 frames and the closing part 25, so each clip runs 100
// frames, four seconds.
constexpr int kBodyFrames = 3 * kFramesPerSecond;
constexpr int kClosingFrames = kFramesPerSecond;

// The files the process has open now.
QSet<QString> openFiles(qint64 pid) {
    QSet<QString> files;
    // Each entry in /proc/<pid>/fd is a symbolic link to what that descriptor refers to, so its
    // target is the opened path.
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& entry :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        files.insert(entry.symLinkTarget());
    return files;
}

QColor middleOfScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint middle = screen->geometry().center();
    // A 1×1 grab of the whole screen at its centre, read back as one colour.
    return screen->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
}

} // namespace

class RandomPreparedTest : public QObject {
    Q_OBJECT
private slots:
    void nextClipIsOpenBeforeTheFirstEnds();
};

void RandomPreparedTest::nextClipIsOpenBeforeTheFirstEnds() {
    QTemporaryDir media;
    QVERIFY(media.isValid());
    const QColor bodies[] = {Qt::red, Qt::green};
    QStringList files;
    for (const QColor& body : bodies) {
        MediaOptions options{.seconds = double(kBodyFrames + kClosingFrames) / kFramesPerSecond,
                             .colour = body,
                             .size = {320, 180},
                             .framesPerSecond = kFramesPerSecond};
        // Frames numbered 75 and up are filled white, so the last 25 frames form the closing
        // second.
        options.videoFilter =
            QStringLiteral("drawbox=x=0:y=0:w=iw:h=ih:t=fill:color=0xffffff:enable='gte(n,%1)'")
                .arg(kBodyFrames);
        files << generateMedia(media.path(), body.name().mid(1) + ".mp4", options);
        QVERIFY(!files.last().isEmpty());
    }
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\nOption3=False\n"
                                     "Option4=True\nOption5=False\nInfinite%20Loop=0\n"
                                     "Check1=0\nCheck2=1\nCheck4=0\n")
                          .arg(files.join(';')));
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    int first = -1;
    QDeadlineTimer deadline(60000);
    while (first < 0 && !deadline.hasExpired()) {
        const QColor pixel = middleOfScreen();
        for (int i = 0; i < 2; ++i)
            if (LooksLike(pixel, bodies[i]))
                first = i;
        QThread::msleep(5);
    }
    QVERIFY2(first >= 0, "the show's first clip never showed");
    // Canonical so that it matches the resolved paths the /proc links point to.
    const QString other = QFileInfo(files[1 - first]).canonicalFilePath();
    const qint64 pid = program.process().processId();
    // The other clip must be opened while the first one's body is still on screen.
    bool openDuringBody = false;
    QColor seen = bodies[first];
    // The files are read before the pixel, so a pass means the clip was open no later than a
    // moment when the first body still showed.
    while (LooksLike(seen, bodies[first]) && !deadline.hasExpired()) {
        const bool open = openFiles(pid).contains(other);
        seen = middleOfScreen();
        if (open && LooksLike(seen, bodies[first])) {
            openDuringBody = true;
            break;
        }
        QThread::msleep(5);
    }
    QVERIFY2(openDuringBody, qPrintable(QStringLiteral("%1 was not open while %2 played; then %3")
                                            .arg(other, files[first], seen.name())));
}

QTEST_MAIN(RandomPreparedTest)
#include "random_prepared_xvfb_test.moc"
