// The shows tell the player which item comes next when they know it, so that it can get that
// item ready (decode a photo) while the current one plays: in order they know it; a wall in
// random order draws only when an item is due (random_ahead_test has single windows at random).
#include "ShowFixture.h"

#include <QtTest>

class PrepareNextTest : public QObject {
    Q_OBJECT
private slots:
    void showsPrepareTheNextInOrder_data();
    void showsPrepareTheNextInOrder();
    void nextKeyPreparesTheItemAfter();
};

void PrepareNextTest::showsPrepareTheNextInOrder_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QStringList>("prepared");
    // Played once: nothing is prepared after the last item.
    QTest::newRow("fullscreen, in order") << 1 << false << QStringList{"b.heic", "c.mp4"};
    QTest::newRow("sizeable, in order") << 2 << false << QStringList{"b.heic", "c.mp4"};
    // Two windows take a and b at the start; c goes to whichever ends first.
    QTest::newRow("several windows, in order") << 3 << false << QStringList{"c.mp4"};
    QTest::newRow("several windows, random") << 3 << true << QStringList{};
}

void PrepareNextTest::showsPrepareTheNextInOrder() {
    QFETCH(int, mode);
    QFETCH(bool, random);
    QFETCH(QStringList, prepared);
    ShowFixture show({"a.jpg", "b.heic", "c.mp4"});
    // What each player was told, noted as it goes: a window's player goes with the window.
    QList<QStringList> told;
    show.script = [&told](ScriptedPlayer& player) {
        player.endsByItself = true;
        const qsizetype index = told.size();
        told << QStringList();
        QObject::connect(&player, &MediaPlayer::PlayStateChange, &player,
                         [&told, &player, index] { told[index] = player.prepared; });
    };
    show.options.setMode(mode);
    show.options.windowCountBox = "2";
    if (random)
        show.options.order = ScriptedShowOptions::Order::Random;
    QVERIFY(show.start());
    QTRY_VERIFY(show.controller->loadedWindows().isEmpty());
    QStringList all;
    for (const QStringList& one : std::as_const(told))
        all << one;
    QCOMPARE(all, prepared);
}

void PrepareNextTest::nextKeyPreparesTheItemAfter() {
    ShowFixture show({"a.jpg", "b.heic", "c.mp4"});
    show.options.loopTicked = true;
    show.controller->startSlideshow();
    QTRY_VERIFY(!show.players.isEmpty() && show.players[0]->playState() == PlayStatePlaying);
    ScriptedPlayer& player = *show.players[0];
    QCOMPARE(player.prepared, QStringList{"b.heic"});
    QTest::keyClick(ShowFixture::windowOf(player), 'b');
    QTRY_COMPARE(player.URL(), QStringLiteral("b.heic"));
    QCOMPARE(player.prepared, (QStringList{"b.heic", "c.mp4"}));
    show.controller->stopAndHideWindows();
}

QTEST_MAIN(PrepareNextTest)
#include "prepare_next_test.moc"
