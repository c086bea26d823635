// Shows that mix pictures and videos, through the libmpv player on a real display: each item
// lasts its own time, whatever came before it, and a looping wall of windows never stands still.
#include "GeneratedMedia.h"
#include "ShowFixture.h"
#include "playback/MpvPlayer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <memory>

namespace {

// One item as its player showed it.
struct ShownItem {
    QString path;
    double duration = 0;     // as the player reported it once playing
    double lastPosition = 0; // the furthest position the player reported
    double seconds = 0;      // from playing to its end
    bool reachedItsEnd = false;
};

// Makes libmpv players that note every item they show and every item they are given.
class PlayerLog {
public:
    QList<ShownItem> shown;
    QList<QPair<const MediaPlayer*, QString>> loads; // player, item

    MediaPlayer* makePlayer(QWidget* parent) {
        auto* player = new MpvPlayer(parent);
        auto* sampler = new QTimer(player);
        sampler->setInterval(20);
        auto current = std::make_shared<ShownItem>();
        auto since = std::make_shared<QElapsedTimer>();
        // The player forgets its position as it reports the end, so it is sampled before.
        QObject::connect(sampler, &QTimer::timeout, player, [player, current] {
            current->lastPosition = std::max(current->lastPosition, player->currentPosition());
        });
        QObject::connect(
            player, &MediaPlayer::PlayStateChange, player,
            [this, player, sampler, current, since](int state) {
                if (state == PlayStateTransitioning)
                    loads.append({player, player->URL()});
                if (state == PlayStatePlaying) {
                    *current = ShownItem{player->URL(), player->duration()};
                    since->start();
                    sampler->start();
                }
                if ((state == PlayStateMediaEnded || state == PlayStateStopped) &&
                    sampler->isActive()) {
                    sampler->stop();
                    current->seconds = since->elapsed() / 1000.0;
                    current->reachedItsEnd = state == PlayStateMediaEnded;
                    shown << *current;
                }
            });
        return player;
    }

    // The items given to the player, in order.
    QStringList loadsOf(const MediaPlayer* player) const {
        QStringList items;
        for (const auto& [by, item] : loads)
            if (by == player)
                items << item;
        return items;
    }
};

bool isPicture(const QString& path) {
    return ScriptedPlayer::isPicturePath(path);
}

// Items each window of the looping wall loads before it counts as going on by itself.
constexpr qsizetype kLoadsEach = 4;

} // namespace

class MixedShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyItemLastsItsOwnTime_data();
    void everyItemLastsItsOwnTime();
    void loopingWallWithPicturesKeepsLoading();

private:
    QTemporaryDir m_media;
    QStringList m_mixed;   // picture, video, picture, video
    QString m_jpegPicture; // once shown for the default time, not the picture time
    QStringList m_wall;    // 3 pictures and 5 clips
};

void MixedShowTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    const auto make = [this](const QString& name, double seconds, const QColor& colour) {
        return generateMedia(m_media.path(), name, {.seconds = seconds, .colour = colour});
    };
    m_mixed = {make("p01.jpg", 0, Qt::red), make("c01.mp4", 3, Qt::green),
               make("p02.png", 0, Qt::blue), make("c02.mkv", 3, Qt::yellow)};
    m_jpegPicture = make("p03.jpeg", 0, Qt::cyan);
    // Clips longer than the picture time, which a timer left on by a picture would cut.
    m_wall = {make("w1.png", 0, Qt::red),     make("w2.jpg", 0, Qt::green),
              make("w3.bmp", 0, Qt::blue),    make("w4.mp4", 2, Qt::cyan),
              make("w5.mkv", 2, Qt::magenta), make("w6.webm", 2, Qt::yellow),
              make("w7.mp4", 2, Qt::white),   make("w8.avi", 2, Qt::gray)};
    for (const QString& path : m_mixed + m_wall + QStringList{m_jpegPicture})
        QVERIFY(!path.isEmpty());
}

void MixedShowTest::everyItemLastsItsOwnTime_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withJpegPicture");
    QTest::newRow("fullscreen") << 1 << true;
    QTest::newRow("sizeable") << 2 << false;
    QTest::newRow("several windows") << 3 << false;
}

void MixedShowTest::everyItemLastsItsOwnTime() {
    QFETCH(int, mode);
    QFETCH(bool, withJpegPicture);
    QStringList playList = m_mixed;
    if (withJpegPicture)
        playList << m_jpegPicture;
    PlayerLog log;
    ShowFixture show(playList, [&log](QWidget* parent) { return log.makePlayer(parent); });
    show.options.setMode(mode);
    show.options.windowCountBox = "1";
    show.options.pictureTimeBox = "1";
    show.options.muteTicked = true;
    // The one window of the several-windows mode advances only in a looping show.
    show.options.loopTicked = mode == 3;
    QVERIFY(show.start());
    if (mode == 3) {
        QTRY_VERIFY_WITH_TIMEOUT(log.shown.size() >= playList.size(), 30000);
        for (PlayerWindow* window : show.loadedWindows("Form4"))
            window->unload();
    }
    QTRY_VERIFY_WITH_TIMEOUT(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty(), 30000);

    QVERIFY(log.shown.size() >= playList.size());
    for (qsizetype k = 0; k < playList.size(); ++k) {
        const ShownItem& item = log.shown[k];
        const QString what = QStringLiteral("%1: %2 s shown, last at %3 of %4 s")
                                 .arg(item.path)
                                 .arg(item.seconds)
                                 .arg(item.lastPosition)
                                 .arg(item.duration);
        QCOMPARE(item.path, playList[k]);
        QVERIFY2(item.reachedItsEnd, qPrintable(what));
        if (isPicture(item.path)) {
            QVERIFY2(item.seconds >= 1.0 - 0.1 && item.seconds <= 1.0 + 0.6,
                     qPrintable(what));
        } else {
            QVERIFY2(item.duration > 2.5 && item.lastPosition >= item.duration - 0.3,
                     qPrintable(what));
        }
    }
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void MixedShowTest::loopingWallWithPicturesKeepsLoading() {
    PlayerLog log;
    ShowFixture show(m_wall, [&log](QWidget* parent) { return log.makePlayer(parent); });
    show.options.setMode(3);
    show.options.order = ScriptedShowOptions::Order::Random;
    show.options.muteTicked = true;
    show.options.loopTicked = true;
    show.options.windowCountBox = "4";
    show.options.pictureTimeBox = "1";
    show.start();
    const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
    QCOMPARE(windows.size(), 4);

    // Every window goes on from item to item by itself, from a picture too; one that stands
    // still never gets there.
    const auto keptLoading = [&log](const PlayerWindow* window) {
        const QStringList loaded = log.loadsOf(window->player);
        const auto picture = std::find_if(loaded.cbegin(), loaded.cend(), isPicture);
        return loaded.size() >= kLoadsEach && picture != loaded.cend() &&
               picture + 1 != loaded.cend();
    };
    const bool allKeptLoading = QTest::qWaitFor(
        [&] { return std::all_of(windows.cbegin(), windows.cend(), keptLoading); }, 90000);
    QStringList stalled;
    for (const PlayerWindow* window : windows) {
        QStringList names;
        for (const QString& path : log.loadsOf(window->player))
            names << QFileInfo(path).fileName();
        if (!keptLoading(window))
            stalled << names.join(", ");
    }
    for (PlayerWindow* window : windows)
        window->unload();
    QVERIFY2(allKeptLoading, qPrintable("stalled after: " + stalled.join("; ")));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

QTEST_MAIN(MixedShowTest)
#include "mixed_show_xvfb_test.moc"
