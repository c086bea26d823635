// Random order with "Shuffle without repeats": passes that are permutations of the play list,
// no item twice in a row across their seam, a wall whose windows never show one item at once,
// and a play list replaced in the middle of a pass.
#include "ShowFixture.h"

#include <QtTest>

namespace {

QSet<QString> asSet(const QStringList& paths) {
    return QSet<QString>(paths.begin(), paths.end());
}

// A looping single-window show in random order that plays `items` items, each to its end, and
// runs `atItem` as each starts, with the count of items started so far.
void playShuffled(ShowFixture& show, int mode, int items,
                  const std::function<void(int started)>& atItem = {}) {
    show.options.setMode(mode);
    show.options.order = ScriptedShowOptions::Order::Random;
    show.options.loopTicked = true;
    show.options.shuffleWithoutRepeatsTicked = true;
    show.onPlay = [&show, items, atItem](ScriptedPlayer& player) {
        if (atItem)
            atItem(int(show.opened.size()));
        if (show.opened.size() >= items)
            ShowFixture::windowOf(player)->unload();
        else
            player.playToEnd();
    };
    // Served by an event loop of its own rather than by polling, which would rest between the
    // event-loop turns of each of the many items.
    QEventLoop served;
    QObject::connect(show.controller.get(), &SlideshowController::showRunningChanged, &served,
                     [&served](bool running) {
                         if (!running)
                             served.quit();
                     });
    QTimer::singleShot(120000, &served, &QEventLoop::quit); // a hang guard
    show.controller->startSlideshow();
    if (show.controller->isShowRunning())
        served.exec();
    QVERIFY(!show.controller->isShowRunning());
    QCOMPARE(show.opened.size(), items);
}

// The item each player shows now; empty for a window that has gone.
QStringList shownNow(const ShowFixture& show) {
    QStringList shown;
    for (const QPointer<ScriptedPlayer>& player : show.players)
        if (player && ShowFixture::windowOf(*player)->isLoaded())
            shown << player->URL();
    return shown;
}

} // namespace

class ShuffleTest : public QObject {
    Q_OBJECT
private slots:
    void loopingShowPlaysPermutationsWithoutARepeatAtTheSeam_data();
    void loopingShowPlaysPermutationsWithoutARepeatAtTheSeam();
    void singleItemPlaysAgain();
    void wallNeverShowsOneItemTwice_data();
    void wallNeverShowsOneItemTwice();
    void replacedListPlaysWhatIsLeftAndWhatArrived();
};

void ShuffleTest::loopingShowPlaysPermutationsWithoutARepeatAtTheSeam_data() {
    ShowFixture::addModeRows(2);
}

void ShuffleTest::loopingShowPlaysPermutationsWithoutARepeatAtTheSeam() {
    QFETCH(int, mode);
    constexpr int kItems = 7;
    constexpr int kPasses = 200;
    ShowFixture show(ShowFixture::numbered(kItems));
    playShuffled(show, mode, kItems * kPasses);
    const QSet<QString> all = asSet(ShowFixture::numbered(kItems));
    int passesInOtherOrders = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        const QStringList played = show.opened.mid(pass * kItems, kItems);
        QVERIFY2(asSet(played) == all,
                 qPrintable(QStringLiteral("pass %1: ").arg(pass) + played.join(QLatin1Char(' '))));
        if (pass > 0) {
            QVERIFY2(played.first() != show.opened[pass * kItems - 1],
                     qPrintable(QStringLiteral("pass %1 begins with the item before").arg(pass)));
            if (played != show.opened.mid((pass - 1) * kItems, kItems))
                ++passesInOtherOrders;
        }
    }
    // Each pass is a fresh order, not the first one over again.
    QVERIFY(passesInOtherOrders > kPasses / 2);
}

void ShuffleTest::singleItemPlaysAgain() {
    ShowFixture show(ShowFixture::numbered(1));
    playShuffled(show, 1, 3);
    QCOMPARE(show.opened, QStringList(3, "/m/1.mp4"));
}

void ShuffleTest::wallNeverShowsOneItemTwice_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("windows");
    QTest::newRow("6 items, 4 windows") << 6 << 4;
    QTest::newRow("as many items as windows") << 4 << 4;
    QTest::newRow("2 items, 2 windows") << 2 << 2;
}

void ShuffleTest::wallNeverShowsOneItemTwice() {
    QFETCH(int, items);
    QFETCH(int, windows);
    ShowFixture show(ShowFixture::numbered(items));
    show.options.setMode(3);
    show.options.windowCountBox = QString::number(windows);
    show.options.order = ScriptedShowOptions::Order::Random;
    show.options.loopTicked = true;
    show.options.shuffleWithoutRepeatsTicked = true;
    show.start();
    QCOMPARE(show.players.size(), windows);
    QCOMPARE(asSet(shownNow(show)).size(), windows);
    // The windows end their items in an order that keeps changing; now and then the viewer
    // steps one on with B or Z.
    QRandomGenerator turns(7);
    for (int advance = 0; advance < 400; ++advance) {
        ScriptedPlayer& player = *show.players[turns.bounded(windows)];
        QVERIFY(QTest::qWaitFor([&] { return player.playState() == PlayStatePlaying; }));
        if (advance % 5 == 4)
            QTest::keyClick(ShowFixture::windowOf(player), advance % 10 == 4 ? 'b' : 'z');
        else
            player.playToEnd();
        const QStringList shown = shownNow(show);
        QVERIFY2(
            asSet(shown).size() == windows,
            qPrintable(QStringLiteral("advance %1: ").arg(advance) + shown.join(QLatin1Char(' '))));
    }
    QCOMPARE(asSet(show.opened), asSet(ShowFixture::numbered(items)));
}

void ShuffleTest::replacedListPlaysWhatIsLeftAndWhatArrived() {
    const QStringList before = ShowFixture::numbered(7);
    ShowFixture show(before);
    QStringList after;
    QStringList leftOfPass;
    playShuffled(show, 2, 3 + 5 + 7 * 3, [&](int started) {
        if (started != 3)
            return;
        // Three items of the pass have started: one of them and one still to come leave the
        // list, and two items arrive.
        const QStringList played = show.opened.mid(0, 3);
        QString comingGone;
        for (const QString& path : before)
            if (!played.contains(path) && comingGone.isEmpty())
                comingGone = path;
        after = before;
        after.removeOne(played.first());
        after.removeOne(comingGone);
        after << "/new/a.mp4"
              << "/new/b.mp4";
        for (const QString& path : after)
            if (!played.contains(path))
                leftOfPass << path;
        show.playList = PlayList(after);
        show.controller->playListReplaced(before);
    });
    QCOMPARE(leftOfPass.size(), 5);
    // The rest of the pass: the items not played yet that are still there, and those arrived.
    QCOMPARE(asSet(show.opened.mid(3, 5)), asSet(leftOfPass));
    // Then passes over the new list.
    for (int pass = 0; pass < 3; ++pass)
        QCOMPARE(asSet(show.opened.mid(8 + pass * 7, 7)), asSet(after));
    QVERIFY(show.opened[8] != show.opened[7]);
}

QTEST_MAIN(ShuffleTest)
#include "shuffle_test.moc"
