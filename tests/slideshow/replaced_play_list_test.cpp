// A show whose play list is replaced while it plays (the listed folders changed) goes on from
// the item where it stood: in order after that item in the new list, at random without the items
// it has played, and neither stops early nor plays an item twice.
#include "ShowFixture.h"

#include <QtTest>
#include <algorithm>

namespace {

const QStringList kThree = {"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};

QStringList sorted(QStringList paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

class ReplacedPlayListTest : public QObject {
    Q_OBJECT
private slots:
    void showGoesOnFromItsItem_data();
    void showGoesOnFromItsItem();
};

void ReplacedPlayListTest::showGoesOnFromItsItem_data() {
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("during");        // the item (1 = the first opened) that plays meanwhile
    QTest::addColumn<QStringList>("after"); // the new list; "*" puts the old one there, reversed
    QTest::addColumn<QStringList>("played");
    QTest::newRow("in order, one added before")
        << false << 2 << QStringList{"/m/x.mp4", "/m/a.mp4", "/m/b.mp4", "/m/c.mp4"}
        << QStringList{"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};
    QTest::newRow("in order, one added after")
        << false << 2 << QStringList{"/m/a.mp4", "/m/b.mp4", "/m/x.mp4", "/m/c.mp4"}
        << QStringList{"/m/a.mp4", "/m/b.mp4", "/m/x.mp4", "/m/c.mp4"};
    QTest::newRow("in order, the playing one removed")
        << false << 2 << QStringList{"/m/a.mp4", "/m/c.mp4"} << kThree;
    QTest::newRow("in order, one ahead removed")
        << false << 1 << QStringList{"/m/a.mp4", "/m/c.mp4"} << QStringList{"/m/a.mp4", "/m/c.mp4"};
    QTest::newRow("at random, reordered with one added")
        << true << 2 << QStringList{"*", "/m/x.mp4"} << (kThree + QStringList{"/m/x.mp4"});
}

void ReplacedPlayListTest::showGoesOnFromItsItem() {
    QFETCH(bool, random);
    QFETCH(int, during);
    QFETCH(QStringList, after);
    QFETCH(QStringList, played);
    ShowFixture show(kThree);
    show.options.order =
        random ? ScriptedShowOptions::Order::Random : ScriptedShowOptions::Order::InOrder;
    show.onPlay = [&](ScriptedPlayer& player) {
        if (show.opened.size() == during) {
            const QStringList previous = show.playList.paths();
            QStringList replaced;
            for (const QString& path : after) {
                if (path != "*")
                    replaced << path;
                else
                    std::copy(previous.crbegin(), previous.crend(), std::back_inserter(replaced));
            }
            show.playList = PlayList(replaced);
            show.controller->playListReplaced(previous);
        }
        player.playToEnd();
    };
    QVERIFY(show.start());
    if (random)
        QCOMPARE(sorted(show.opened), sorted(played));
    else
        QCOMPARE(show.opened, played);
}

QTEST_MAIN(ReplacedPlayListTest)
#include "replaced_play_list_test.moc"
