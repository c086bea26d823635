// Pictures through the libmpv player on a real display: a picture shows for its picture time
// however it was reached, by a window's own advance with a random start as much as by the
// previous and next keys.
#include "GeneratedMedia.h"
#include "ShowFixture.h"
#include "playback/MpvPlayer.h"

#include <QtTest>
#include <clocale>

namespace {

// A libmpv player that notes, for each picture it shows to its end, how long that picture was
// on screen by its own clock: from where the show moved it to its end.
class WatchedPlayer : public MpvPlayer {
public:
    struct ShownPicture {
        QString path;
        double secondsOnScreen = 0;
    };

    WatchedPlayer(QWidget* parent, QList<ShownPicture>& shown) : MpvPlayer(parent) {
        connect(this, &MediaPlayer::PlayStateChange, this, [this, &shown](int state) {
            if (state == PlayStatePlaying && !m_playing) {
                m_playing = true;
                m_path = URL();
                m_movedTo = 0;
            }
            if (state == PlayStateMediaEnded && m_playing && ScriptedPlayer::isPicturePath(m_path))
                shown.append({m_path, duration() - m_movedTo});
            if (state != PlayStatePlaying && state != PlayStatePaused)
                m_playing = false;
        });
    }

    void setCurrentPosition(double seconds) override {
        m_movedTo = seconds;
        MpvPlayer::setCurrentPosition(seconds);
    }

private:
    bool m_playing = false;
    QString m_path;
    double m_movedTo = 0;
};

} // namespace

class PictureTimeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wallWithRandomStartKeepsThePictureTime_data();
    void wallWithRandomStartKeepsThePictureTime();
    void keyReachedPictureShowsItsPictureTime_data();
    void keyReachedPictureShowsItsPictureTime();

private:
    QTemporaryDir m_media;
    QStringList m_pictures;
    QString m_clip;
};

void PictureTimeTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    for (const auto& [name, colour] : {std::pair{"p1.png", Qt::red}, std::pair{"p2.jpg", Qt::green},
                                       std::pair{"p3.bmp", Qt::blue}}) {
        m_pictures << generateMedia(m_media.path(), name, {.colour = colour});
        QVERIFY(!m_pictures.last().isEmpty());
    }
    // Long enough never to end while a test runs.
    m_clip = generateMedia(m_media.path(), "clip.mp4", {.seconds = 120, .colour = Qt::yellow});
    QVERIFY(!m_clip.isEmpty());
}

void PictureTimeTest::wallWithRandomStartKeepsThePictureTime_data() {
    QTest::addColumn<bool>("besideAClip");
    QTest::addColumn<int>("pictures");
    // The first picture of each window comes from the start; those after it from the window's
    // own advance.
    QTest::newRow("pictures") << false << 6;
    // The other window's clip is the show's current file by the time the picture plays.
    QTest::newRow("picture beside a clip") << true << 2;
}

void PictureTimeTest::wallWithRandomStartKeepsThePictureTime() {
    QFETCH(bool, besideAClip);
    QFETCH(int, pictures);
    QList<WatchedPlayer::ShownPicture> shown;
    ShowFixture show(besideAClip ? QStringList{m_pictures[0], m_clip} : m_pictures,
                     [&shown](QWidget* parent) { return new WatchedPlayer(parent, shown); });
    show.options.setMode(3);
    show.options.windowCountBox = "2";
    show.options.loopTicked = true;
    show.options.randomStartTicked = true;
    show.options.muteTicked = true;
    show.options.pictureTimeBox = "2";
    show.start();
    QCOMPARE(show.loadedWindows("Form4").size(), 2);

    const bool advanced = QTest::qWaitFor([&] { return shown.size() >= pictures; }, 120000);
    for (PlayerWindow* window : show.loadedWindows("Form4"))
        window->unload();
    QVERIFY2(advanced, "the windows did not go on from picture to picture");
    for (const WatchedPlayer::ShownPicture& picture : std::as_const(shown))
        QVERIFY2(qFuzzyCompare(picture.secondsOnScreen, 2.0),
                 qPrintable(QStringLiteral("%1 was on screen %2 s")
                                .arg(picture.path)
                                .arg(picture.secondsOnScreen)));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void PictureTimeTest::keyReachedPictureShowsItsPictureTime_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<char>("key");
    const char* modes[] = {"fullscreen", "sizeable", "several windows"};
    for (const int mode : {1, 2, 3}) {
        QTest::addRow("%s next", modes[mode - 1]) << mode << 'b';
        QTest::addRow("%s previous", modes[mode - 1]) << mode << 'z';
    }
}

void PictureTimeTest::keyReachedPictureShowsItsPictureTime() {
    QFETCH(int, mode);
    QFETCH(char, key);
    // In order from the clip, both keys reach the picture.
    QList<WatchedPlayer::ShownPicture> shown;
    ShowFixture show({m_clip, m_pictures[0]},
                     [&shown](QWidget* parent) { return new WatchedPlayer(parent, shown); });
    show.options.setMode(mode);
    show.options.windowCountBox = "1";
    show.options.loopTicked = true;
    show.options.muteTicked = true;
    show.options.pictureTimeBox = "1";
    show.controller->startSlideshow();
    QPointer<PlayerWindow> window;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QList<PlayerWindow*> windows = show.loadedWindows(ShowFixture::windowName(mode));
            window = windows.value(0);
            return window && window->player->playState() == PlayStatePlaying;
        },
        30000));
    QCOMPARE(window->player->URL(), m_clip);

    QTest::keyClick(window, key);
    const bool pictureShown = QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000);
    show.controller->stopAndHideWindows();
    if (window)
        window->unload();
    QVERIFY2(pictureShown, "the picture did not come to its end");
    QCOMPARE(shown.first().path, m_pictures[0]);
    QCOMPARE(shown.first().secondsOnScreen, 1.0);
}

QTEST_MAIN(PictureTimeTest)
#include "picture_time_xvfb_test.moc"
