// Pictures of every common format and letter case, through the show and the libmpv player on a
// real display: each stays for the picture time whatever its extension, an animation loops for
// as long, and with the play length ticked a picture stays the play length. Then the program
// itself, showing .jpeg photos.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "RunningProgram.h"
#include "ShowFixture.h"
#include "playback/MpvPlayer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QtTest>
#include <clocale>
#include <optional>

namespace {

constexpr int kPictureSeconds = 2;
constexpr int kPlayLengthSeconds = 3;
// Far above any picture's time, so that only a picture that never ends fails it.
constexpr double kHangGuardSeconds = 30;

// What the screen shows at the middle of the player's picture.
// One picture as its player showed it, by the player's own events and clock.
struct ShownPicture {
    double duration = 0;          // as the player reported it once playing
    double seconds = 0;           // from playing to its end
    double lastPosition = 0;      // the furthest position seen while it played
    bool firstFrameAgain = false; // the first frame's colour, seen after one run of it
};

// A libmpv player that notes the picture it shows, sampling its position and the screen.
class WatchedPlayer : public MpvPlayer {
public:
    WatchedPlayer(QWidget* parent, std::optional<ShownPicture>& shown, QColor firstFrame,
                  double oneRunSeconds)
        : MpvPlayer(parent) {
        m_sampler.setInterval(20);
        QObject::connect(&m_sampler, &QTimer::timeout, this, [=, this] {
            m_current.lastPosition = std::max(m_current.lastPosition, currentPosition());
            // Well past one run, the animation shows its first frame again only if it loops.
            if (oneRunSeconds > 0 && currentPosition() > 2 * oneRunSeconds &&
                LooksLike(ShownInPicture(*this, PictureSurface(*this)->rect().center()), firstFrame))
                m_current.firstFrameAgain = true;
        });
        connect(this, &MediaPlayer::PlayStateChange, this, [this, &shown](int state) {
            if (state == PlayStatePlaying && !m_sampler.isActive()) {
                m_current = ShownPicture{duration()};
                m_since.start();
                m_sampler.start();
            } else if ((state == PlayStateMediaEnded || state == PlayStateStopped) &&
                       m_sampler.isActive()) {
                m_sampler.stop();
                m_current.seconds = m_since.elapsed() / 1000.0;
                shown = m_current;
            }
        });
    }

private:
    QTimer m_sampler;
    QElapsedTimer m_since;
    ShownPicture m_current;
};

// The status file of a running program, read until `wanted` holds for it; an empty object when
// it did not within the guard.
QJsonObject statusWhen(const QString& path, const std::function<bool(const QJsonObject&)>& wanted) {
    QJsonObject status;
    const bool found = QTest::qWaitFor(
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            status = QJsonDocument::fromJson(file.readAll()).object();
            return wanted(status);
        },
        60000);
    return found ? status : QJsonObject();
}

QJsonObject firstWindow(const QJsonObject& status) {
    return status["windows"].toArray().first().toObject();
}

} // namespace

class PictureFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyPictureStaysItsTime_data();
    void everyPictureStaysItsTime();
    void programShowsJpegPhotosForThePictureTime();

private:
    QTemporaryDir m_media;
};

void PictureFormatsTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
}

void PictureFormatsTest::everyPictureStaysItsTime_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<QColor>>("frames"); // an animation, half a second long; else a still
    QTest::addColumn<bool>("playLength");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("logged"); // a warning the player must give, as a pattern

    for (const char* file : {"photo.jpeg", "photo.JPEG", "photo.webp", "photo.avif", "photo.tif",
                             "photo.bmp", "photo.JPG"})
        QTest::newRow(file) << file << QList<QColor>() << false << kPictureSeconds << QString();
    const QList<QColor> redThenBlue = {Qt::red, Qt::blue};
    QTest::newRow("animated gif") << "animated.gif" << redThenBlue << false << kPictureSeconds
                                  << QString();
    // Debian 12's FFmpeg cannot play a WebP animation.
    QTest::newRow("animated webp") << "animated.webp" << redThenBlue << false << kPictureSeconds
                                   << "^Cannot animate .*/animated\\.webp: ";
    QTest::newRow("play length ticked")
        << "timed.jpg" << QList<QColor>() << true << kPlayLengthSeconds << QString();
}

void PictureFormatsTest::everyPictureStaysItsTime() {
    QFETCH(QString, file);
    QFETCH(QList<QColor>, frames);
    QFETCH(bool, playLength);
    QFETCH(int, seconds);
    QFETCH(QString, logged);
    constexpr double animationSeconds = 0.5;
    const QString path = generateMedia(
        m_media.path(), file,
        {.seconds = animationSeconds, .colour = Qt::blue, .size = {320, 240}, .frames = frames});
    QVERIFY(!path.isEmpty());
    // An animation that cannot play shows its first frame, which stays: it cannot loop.
    const double oneRun = frames.isEmpty() || !logged.isEmpty() ? 0 : animationSeconds;
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));

    std::optional<ShownPicture> shown;
    ShowFixture show({path}, [&](QWidget* parent) {
        return new WatchedPlayer(parent, shown, frames.value(0), oneRun);
    });
    show.options.setMode(2);
    show.options.muteTicked = true;
    show.options.pictureTimeBox = QString::number(kPictureSeconds);
    show.options.playLengthBox = QString::number(kPlayLengthSeconds);
    show.options.setPlayLength(playLength);
    QVERIFY(show.start(60000));

    QVERIFY2(shown, "the picture never played to its end");
    const QString what = QStringLiteral("%1 s on screen, reported %2 s, last at %3 s")
                             .arg(shown->seconds)
                             .arg(shown->duration)
                             .arg(shown->lastPosition);
    QCOMPARE(show.opened, QStringList{path});
    QCOMPARE(shown->duration, double(seconds));
    // The player's clock starts a moment before the test's; a hundredth of a second covers it.
    QVERIFY2(shown->seconds >= seconds - 0.01 && shown->seconds < seconds + kHangGuardSeconds,
             qPrintable(what));
    if (oneRun > 0)
        QVERIFY2(shown->firstFrameAgain, qPrintable("it did not loop; " + what));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void PictureFormatsTest::programShowsJpegPhotosForThePictureTime() {
    // Longer than the player's own default time for pictures, which a .jpeg had before.
    constexpr int pictureSeconds = 7;
    QStringList photos;
    for (const char* name : {"first.jpeg", "second.jpeg"}) {
        photos << generateMedia(m_media.path(), name, {.colour = Qt::green});
        QVERIFY(!photos.last().isEmpty());
    }
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    TempSettings settings;
    // One sizeable window, in order, once.
    settings.writeRaw(QStringLiteral("Option1=False\nOption2=True\nOption3=False\nOption4=False\n"
                                     "Option5=True\nInfinite Loop=0\nCheck2=1\nImageTime=%1\n"
                                     "Videos=%2\n")
                          .arg(pictureSeconds)
                          .arg(photos.join(';')));
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningProgram program(environment);
    QVERIFY(program.start({QStringLiteral("--start")}));
    QVERIFY(waitForWindowNamed("^Now playing " + QRegularExpression::escape(photos[0])));

    // When the program gave each photo to its window, by its own clock.
    const QString statusPath = runtime.path() + "/kestrelview/status.json";
    const auto startOf = [&](const QString& photo) {
        const QJsonObject status = statusWhen(
            statusPath, [&](const QJsonObject& s) { return firstWindow(s)["current"] == photo; });
        return QDateTime::fromString(firstWindow(status)["itemStarted"].toString(),
                                     Qt::ISODateWithMs);
    };
    const QDateTime first = startOf(photos[0]);
    const QDateTime second = startOf(photos[1]);
    QVERIFY(waitForWindowNamed("^Now playing " + QRegularExpression::escape(photos[1])));
    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 30000));

    QVERIFY(first.isValid() && second.isValid());
    const qint64 shownMs = first.msecsTo(second);
    QVERIFY2(shownMs >= pictureSeconds * 1000 &&
                 shownMs < (pictureSeconds + kHangGuardSeconds) * 1000,
             qPrintable(QStringLiteral("the first photo stayed %1 ms").arg(shownMs)));
}

QTEST_MAIN(PictureFormatsTest)
#include "picture_formats_xvfb_test.moc"
