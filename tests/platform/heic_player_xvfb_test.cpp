// HEIC photos through the libmpv player on a real (virtual) display: the player's own FFmpeg
// cannot read them, so the player plays a decoded copy, which must look and last like any
// picture while everything the player tells keeps the photo's own path.
#include "GeneratedHeif.h"
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "playback/MpvPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A window that holds one player filling it, as the player windows do.
struct PlayerWindow {
    explicit PlayerWindow(QSize size) {
        window->resize(size);
        player->setGeometry(QRect(QPoint(0, 0), size));
        player->setUiMode("none");
    }
    ~PlayerWindow() { delete window; }
    QPointer<QWidget> window = new QWidget;
    MpvPlayer* player = new MpvPlayer(window);
    QList<int> states;
};

} // namespace

class HeicPlayerXvfbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsForItsPictureTime();
    void showsATurnedPhotoUpright();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void preparedPhotoIsDecodedBeforeItIsDue();

private:
    QString media(const QString& name) const { return m_media.path() + '/' + name; }
    QString cacheFolder() const { return m_cache.path() + "/kestrelview/decoded"; }
    void watchStates(PlayerWindow& w);

    QTemporaryDir m_media;
    QTemporaryDir m_cache;
};

void HeicPlayerXvfbTest::initTestCase() {
    QVERIFY(m_media.isValid() && m_cache.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    const QString green = generateMedia(m_media.path(), "green.png", {.colour = Qt::green});
    QVERIFY(!green.isEmpty());
    QVERIFY(!encodeHeic(green, m_media.path(), "green.heic").isEmpty());
    QVERIFY(!encodeHeic(green, m_media.path(), "next.HEIF").isEmpty());
    QVERIFY(writeTurnedHeic(media("turned.heic"), {240, 320}, Qt::red, Qt::blue));

    QFile note(media("note.heic"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("This is a note, not a photo.\n");
    note.close();
    QFile whole(media("green.heic"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile cut(media("cut.heic"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(whole.size() / 2));
}

void HeicPlayerXvfbTest::watchStates(PlayerWindow& w) {
    connect(w.player, &MediaPlayer::PlayStateChange, w.window,
            [&w](int state) { w.states << state; });
}

void HeicPlayerXvfbTest::playsForItsPictureTime() {
    PlayerWindow w({320, 240});
    watchStates(w);
    w.player->setPictureDuration(2);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    QElapsedTimer sinceStart;
    connect(w.player, &MediaPlayer::PlayStateChange, w.window, [&sinceStart](int state) {
        if (state == PlayStatePlaying)
            sinceStart.start();
    });
    w.player->setURL(media("green.heic"));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 30000);
    // What the player tells about its item is about the photo, not the decoded copy.
    QCOMPARE(w.player->URL(), media("green.heic"));
    QCOMPARE(w.player->duration(), 2.0);
    const QPoint centre = PictureSurface(*w.player)->rect().center();
    QTRY_VERIFY2_WITH_TIMEOUT(LooksLike(ShownInPicture(*w.player, centre), Qt::green),
                              qPrintable(ShownInPicture(*w.player, centre).name()), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStateStopped), 30000);
    // The picture's own clock: never shorter than its time, however loaded the machine.
    QVERIFY2(sinceStart.elapsed() >= 1900, qPrintable(QString::number(sinceStart.elapsed())));
    // It waited for its decoding in 9, never failing or showing nothing meanwhile.
    QCOMPARE(w.states, (QList<int>{PlayStateTransitioning, PlayStatePlaying, PlayStateMediaEnded,
                                   PlayStateStopped}));
    QVERIFY(w.player->failureReason().isEmpty());
}

void HeicPlayerXvfbTest::showsATurnedPhotoUpright() {
    // A portrait photo in a landscape player: it fills the height, centred.
    PlayerWindow w({640, 480});
    w.player->setPictureDuration(600); // shown for the whole test, however slowly it runs
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    w.player->setURL(media("turned.heic"));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 30000);
    const QPoint centre = PictureSurface(*w.player)->rect().center();
    // As stored, the red half would be on the left and the blue on the right.
    const QPoint upperRight = centre + QPoint(60, -120), lowerLeft = centre + QPoint(-60, 120);
    QTRY_VERIFY2_WITH_TIMEOUT(LooksLike(ShownInPicture(*w.player, upperRight), Qt::red),
                              qPrintable(ShownInPicture(*w.player, upperRight).name()), 5000);
    QVERIFY2(LooksLike(ShownInPicture(*w.player, lowerLeft), Qt::blue),
             qPrintable(ShownInPicture(*w.player, lowerLeft).name()));
    // Beside the upright photo: the player's black.
    const QPoint beside = centre + QPoint(240, 0);
    QVERIFY2(LooksLike(ShownInPicture(*w.player, beside), Qt::black),
             qPrintable(ShownInPicture(*w.player, beside).name()));
}

void HeicPlayerXvfbTest::unreadableFileFails_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("text named .heic") << "note.heic";
    QTest::newRow("cut short") << "cut.heic";
}

void HeicPlayerXvfbTest::unreadableFileFails() {
    QFETCH(QString, name);
    PlayerWindow w({320, 240});
    watchStates(w);
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    w.player->setURL(media(name));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStateReady), 30000);
    QVERIFY(!w.player->failureReason().isEmpty());
    QCOMPARE(w.states, (QList<int>{PlayStateTransitioning, PlayStateReady}));
    QCOMPARE(w.player->URL(), media(name));
}

void HeicPlayerXvfbTest::preparedPhotoIsDecodedBeforeItIsDue() {
    QDir(cacheFolder()).removeRecursively();
    PlayerWindow w({320, 240});
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    // Not for a picture the core reads itself.
    w.player->prepare(media("green.png"));
    w.player->prepare(media("next.HEIF"));
    QTRY_COMPARE_WITH_TIMEOUT(QDir(cacheFolder()).entryList(QDir::Files).size(), 1, 30000);
    QCOMPARE(w.player->playState(), int(PlayStateUndefined));
    w.player->setURL(media("next.HEIF"));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 30000);
    QCOMPARE(QDir(cacheFolder()).entryList(QDir::Files).size(), 1);
}

QTEST_MAIN(HeicPlayerXvfbTest)
#include "heic_player_xvfb_test.moc"
