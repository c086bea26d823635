// Stop positions, the timers that enforce them and the picture time, in the three play modes.
#include "ShowFixture.h"
#include "platform/ErrorReport.h"
#include "slideshow/PlayLengthTimer.h"

#include <QtTest>

namespace {

// The timer that watches the item of `player`, and one tick of it.
const QTimer& watchingTimer(const ShowFixture& show, ScriptedPlayer& player) {
    return show.cutTimerOf(player);
}

void tick(const ShowFixture& show, ScriptedPlayer& player) {
    show.showOf(player).cutTick(*ShowFixture::windowOf(player));
}

std::int32_t windowDuration(const ShowFixture& show, ScriptedPlayer& player) {
    return show.stopPositionOf(player);
}

void setMode(ShowFixture& show, int mode) {
    show.options.setMode(mode);
    show.options.windowCountBox = "1";
}

} // namespace

class PlayLengthTest : public QObject {
    Q_OBJECT
private slots:
    void stopPositionAddsTheRandomStart_data() { ShowFixture::addModeRows(3); }
    void stopPositionAddsTheRandomStart();
    void picturesLastTheirTimeInThePlayerWithTheTimerOff_data() { ShowFixture::addModeRows(3); }
    void picturesLastTheirTimeInThePlayerWithTheTimerOff();
    void cutTimerGoesWithItsWindow_data() { ShowFixture::addModeRows(3); }
    void cutTimerGoesWithItsWindow();
    void unreadablePlayLengthIsReportedAtEachAssignment_data();
    void unreadablePlayLengthIsReportedAtEachAssignment();
};

void PlayLengthTest::stopPositionAddsTheRandomStart() {
    QFETCH(int, mode);
    ShowFixture show({"/m/long.mp4"});
    setMode(show, mode);
    show.options.randomStartTicked = true;
    show.options.setPlayLength(true);
    show.options.playLengthBox = "10";
    // So long that no start point can reach the end.
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 1e9; };
    struct {
        double start = -1;
        int shared = 0, window = 0;
        bool timerOn = false, playsOn = false, stopped = false, timerOff = false;
    } seen;
    show.onPlay = [&](ScriptedPlayer& player) {
        const QTimer& timer = watchingTimer(show, player);
        // The clock has not moved since the show set the start point.
        seen.start = player.currentPosition();
        seen.shared = show.state().stopAtSeconds;
        seen.window = mode == 3 ? windowDuration(show, player) : 0;
        seen.timerOn = timer.isActive();
        player.advance(9.5);
        tick(show, player);
        seen.playsOn = player.playState() == PlayStatePlaying;
        player.advance(0.5);
        tick(show, player);
        seen.stopped = player.playState() == PlayStateStopped;
        seen.timerOff = !timer.isActive();
        if (!seen.stopped)
            player.closeMedia(); // so that a timer that failed to cut cannot hold the show
    };
    show.start();
    QTRY_VERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());

    QVERIFY2(seen.start >= 1 && seen.start <= 1e9 + 1 && seen.start == std::floor(seen.start),
             qPrintable(QString::number(seen.start)));
    if (mode == 3) {
        // Only the window's own stop position takes the start point.
        QCOMPARE(seen.shared, 10);
        QCOMPARE(seen.window, seen.start + 10);
    } else {
        QCOMPARE(seen.shared, seen.start + 10);
    }
    QVERIFY(seen.timerOn);
    QVERIFY(seen.playsOn);
    QVERIFY(seen.stopped);
    QVERIFY(seen.timerOff);
}

void PlayLengthTest::picturesLastTheirTimeInThePlayerWithTheTimerOff() {
    QFETCH(int, mode);
    ShowFixture show({"/p/photo.png", "/m/after.mp4", "/p/still.jpeg"});
    setMode(show, mode);
    show.options.loopTicked = true;
    show.options.pictureTimeBox = "3";
    struct {
        int shared = 0, window = 0;
        bool timerOffForPicture = false, pictureLasts = false, videoRunsOn = false;
        double jpegSeconds = 0;
    } seen;
    show.onPlay = [&](ScriptedPlayer& player) {
        const QTimer& timer = watchingTimer(show, player);
        if (player.URL() == "/p/photo.png") {
            seen.shared = show.state().stopAtSeconds;
            seen.window = mode == 3 ? windowDuration(show, player) : 3;
            seen.timerOffForPicture = !timer.isActive();
            player.advance(2.9);
            const bool before = player.playState() == PlayStatePlaying;
            player.advance(0.1);
            seen.pictureLasts = before && player.playState() != PlayStatePlaying;
        } else if (player.URL() == "/m/after.mp4") {
            // Past the picture time, the video after the picture plays on, ticks or not.
            player.advance(4);
            if (timer.isActive())
                tick(show, player);
            seen.videoRunsOn = player.playState() == PlayStatePlaying;
            player.playToEnd();
        } else {
            // A picture whatever its extension.
            seen.jpegSeconds = player.duration();
            ShowFixture::windowOf(player)->unload();
        }
    };
    show.start();
    QTRY_VERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());

    QCOMPARE(seen.shared, 3);
    QCOMPARE(seen.window, 3);
    QVERIFY(seen.timerOffForPicture);
    QVERIFY(seen.pictureLasts);
    QVERIFY(seen.videoRunsOn);
    QCOMPARE(seen.jpegSeconds, 3.0);
    QCOMPARE(show.opened, (QStringList{"/p/photo.png", "/m/after.mp4", "/p/still.jpeg"}));
}

void PlayLengthTest::cutTimerGoesWithItsWindow() {
    QFETCH(int, mode);
    ShowFixture show({"/m/short.mp4"});
    setMode(show, mode);
    show.options.setPlayLength(true);
    show.options.playLengthBox = "10";
    // The item ends by itself before its stop position, while the cut timer still watches it.
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 4; };
    QPointer<const QTimer> watcher;
    bool timerOn = false;
    show.onPlay = [&](ScriptedPlayer& player) {
        watcher = &show.cutTimerOf(player);
        timerOn = watcher->isActive();
        player.playToEnd();
    };
    show.start();
    QTRY_VERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());
    QVERIFY(timerOn);
    // No timer outlives the window to cut anything later.
    QTRY_VERIFY(watcher.isNull());

    // A tick with no player left to watch only switches the timer off.
    QTimer orphan;
    orphan.start(1000);
    StopAtPlayLength(orphan, nullptr, 10);
    QVERIFY(!orphan.isActive());
}

void PlayLengthTest::unreadablePlayLengthIsReportedAtEachAssignment_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("randomStart");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("fullscreen") << 1 << false << QList<int>{160};
    QTest::newRow("fullscreen, random start") << 1 << true << QList<int>{160, 174};
    QTest::newRow("sizeable") << 2 << false << QList<int>{198};
    QTest::newRow("sizeable, random start") << 2 << true << QList<int>{198, 212};
    QTest::newRow("several windows") << 3 << false << QList<int>{118, 120};
    QTest::newRow("several windows, random start") << 3 << true << QList<int>{118, 120, 134};
}

void PlayLengthTest::unreadablePlayLengthIsReportedAtEachAssignment() {
    QFETCH(int, mode);
    QFETCH(bool, randomStart);
    QFETCH(QList<int>, lines);
    ShowFixture show({"/m/a.mp4"});
    setMode(show, mode);
    show.options.randomStartTicked = randomStart;
    show.options.setPlayLength(true);
    show.options.playLengthBox = "ten";
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 1e9; };
    // The random start follows once the item plays, after Start Slideshow has returned in the
    // several-windows mode.
    bool played = false;
    show.onPlay = [&](ScriptedPlayer& player) {
        played = true;
        player.closeMedia();
    };
    show.start();
    QTRY_VERIFY(played);
    QStringList expected;
    for (int line : lines)
        expected << ErrorReport::message("Type mismatch", "Form1.PushButton2_Click", line);
    QCOMPARE(show.dialogs.boxTexts(), expected);
    // The item still plays.
    QCOMPARE(show.opened, QStringList{"/m/a.mp4"});
}

QTEST_MAIN(PlayLengthTest)
#include "play_length_test.moc"
