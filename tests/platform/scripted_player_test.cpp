// The test double's own features: the clock the test drives, the script and the record of
// calls. The play-state contract it shares with the real player is checked in
// mpv_player_test.cpp.
#include "ScriptedPlayer.h"

#include <QSignalSpy>
#include <QTest>

class ScriptedPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTheDesignValues();
    void clockMovesThePositionOnlyWhilePlaying();
    void itemsLastTheirScriptedDuration_data();
    void itemsLastTheirScriptedDuration();
    void openingTakesAnEventLoopTurn();
    void endsByItselfPlaysAWholeShowWithoutTheTest();
    void recordsEveryCallInOrder();
};

// The values a new player reports before any call; the other tests rely on them, for example 50
// for the volume and 5 s for each picture.
void ScriptedPlayerTest::startsWithTheDesignValues() {
    ScriptedPlayer player;
    QCOMPARE(player.playState(), int(PlayStateUndefined));
    QCOMPARE(player.uiMode(), QStringLiteral("full"));
    QVERIFY(player.stretchToFit());
    QVERIFY(!player.windowlessVideo());
    QCOMPARE(player.volume(), 50);
    QVERIFY(!player.mute());
    QCOMPARE(player.pictureDuration(), 5.0);
}

void ScriptedPlayerTest::clockMovesThePositionOnlyWhilePlaying() {
    ScriptedPlayer player;
    player.durations["/m/a.mp4"] = 20;
    // Advancing before anything is opened moves nothing: the position checked below is still 0.
    player.advance(3);
    player.setURL("/m/a.mp4");
    player.advance(3); // still opening
    QCOMPARE(player.currentPosition(), 0.0);
    // The clock moves the position only once opening has finished.
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    player.advance(2.5);
    QCOMPARE(player.currentPosition(), 2.5);
    player.pause();
    // While the player is paused these 4 s are not counted, so the position stays 2.5; after play,
    // 1 more second gives 3.5.
    player.advance(4);
    QCOMPARE(player.currentPosition(), 2.5);
    player.play();
    player.advance(1);
    QCOMPARE(player.currentPosition(), 3.5);
    // A seek sets the position and the clock goes on from there: 15 + 1 = 16, still playing inside
    // the 20 s item.
    player.setCurrentPosition(15);
    player.advance(1);
    QCOMPARE(player.currentPosition(), 16.0);
    QCOMPARE(player.playState(), int(PlayStatePlaying));
}

void ScriptedPlayerTest::itemsLastTheirScriptedDuration_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<double>("expected");
    QTest::newRow("scripted video") << "/m/long.mkv" << 42.0;
    // An unscripted item lasts 10 s; pictures, with upper- or lower-case extensions alike, last
    // the picture duration and ignore any scripted one.
    QTest::newRow("unscripted video") << "/m/other.avi" << 10.0;
    QTest::newRow("picture, even when scripted") << "/m/pic.JPG" << 7.0;
    QTest::newRow("gif") << "/m/anim.gif" << 7.0;
}

void ScriptedPlayerTest::itemsLastTheirScriptedDuration() {
    QFETCH(QString, path);
    QFETCH(double, expected);
    ScriptedPlayer player;
    player.durations["/m/long.mkv"] = 42;
    player.durations["/m/pic.JPG"] = 99;
    player.setPictureDuration(7);
    player.setURL(path);
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    QCOMPARE(player.duration(), expected);
    // Half a second before its duration the item is still playing; the last half second ends it
    // exactly at the duration.
    player.advance(expected - 0.5);
    QCOMPARE(player.playState(), int(PlayStatePlaying));
    player.advance(0.5);
    QCOMPARE(player.playState(), int(PlayStateStopped));
    // The whole recorded state history of one played item; the same four values recur for each
    // played item in the show test below.
    QCOMPARE(player.states, (QList<int>{9, 3, 8, 1}));
}

void ScriptedPlayerTest::openingTakesAnEventLoopTurn() {
    ScriptedPlayer player;
    // A path listed in failing never plays: after one event-loop turn it rests in the ready state
    // with no duration.
    player.failing << "/m/broken.mp4";
    player.setURL("/m/broken.mp4");
    QCOMPARE(player.playState(), int(PlayStateTransitioning));
    QCoreApplication::processEvents();
    QCOMPARE(player.playState(), int(PlayStateReady));
    QCOMPARE(player.duration(), 0.0);
}

void ScriptedPlayerTest::endsByItselfPlaysAWholeShowWithoutTheTest() {
    // The shape of a show's loop: start an item, wait for 1 or 10, start the next.
    ScriptedPlayer player;
    // With endsByItself set, the player moves its own clock, so the WaitForMoreEvents loop below
    // keeps getting events without the test advancing anything.
    player.endsByItself = true;
    player.failing << "/m/2.mp4";
    const QStringList show = {"/m/1.mp4", "/m/2.mp4", "/m/3.png"};
    for (const QString& path : show) {
        player.setURL(path);
        // Each item is waited out until it has stopped or, if it failed, is ready.
        while (player.playState() != PlayStateStopped && player.playState() != PlayStateReady)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCOMPARE(player.urls(), show);
    // Items 1 and 3 each leave the four played values, and the failing item 2 leaves only two.
    QCOMPARE(player.states, (QList<int>{9, 3, 8, 1, 9, 10, 9, 3, 8, 1}));
}

void ScriptedPlayerTest::recordsEveryCallInOrder() {
    ScriptedPlayer player;
    QSignalSpy events(&player, &MediaPlayer::PlayStateChange);
    player.setVolume(0);
    player.setMute(true);
    player.setUiMode("none");
    // stretchToFit is already true at the start, yet the call is still recorded: the list holds
    // calls, not changes.
    player.setStretchToFit(true);
    player.setWindowlessVideo(true);
    player.setURL("/m/a.mp4");
    player.stop();
    player.closeMedia();
    // Booleans are recorded as 0 or 1, and closeMedia as close.
    QCOMPARE(player.calls, (QStringList{"volume=0", "mute=1", "uiMode=none", "stretchToFit=1",
                                        "windowlessVideo=1", "URL=/m/a.mp4", "stop", "close"}));
    QCOMPARE(player.volume(), 0);
    QVERIFY(player.mute());
    QCOMPARE(player.uiMode(), QStringLiteral("none"));
    QVERIFY(player.windowlessVideo());
    // Each recorded state was also signalled once through PlayStateChange.
    QCOMPARE(events.count(), player.states.count());
    QCOMPARE(player.states, (QList<int>{9, 1, 10}));
}

QTEST_MAIN(ScriptedPlayerTest)
#include "scripted_player_test.moc"
