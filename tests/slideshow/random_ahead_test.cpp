// Random order draws the next item while the current one plays and tells the player, which gets
// it ready; the items given are those a draw at the moment each is due gives from the same random
// source. The Z and B keys and a replaced play list drop the item drawn ahead.
#include "ShowFixture.h"
#include "slideshow/RandomPicks.h"

#include <QtTest>

namespace {

// What happens at items as they start playing, by the count of items opened: the key typed
// ('b' or 'z'), or 'l': the play list loses its last item. Other items play to their end.
using Acts = QHash<int, char>;

} // namespace

class RandomAheadTest : public QObject {
    Q_OBJECT
private slots:
    void givesTheItemsTheDrawsWhenDueGive_data();
    void givesTheItemsTheDrawsWhenDueGive();
};

void RandomAheadTest::givesTheItemsTheDrawsWhenDueGive_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("withoutRepeats");
    QTest::addColumn<bool>("randomStart");
    QTest::addColumn<Acts>("acts");
    QTest::addColumn<QList<int>>("given"); // the numbers of the items opened, in turn

    const Acts none;
    const Acts keys{{2, 'b'}, {5, 'z'}, {6, 'b'}};
    const Acts listChange{{3, 'l'}};
    // The items as the same seeded source gave them when each was drawn once due.
    QTest::newRow("fullscreen, played once")
        << 1 << false << false << false << none << QList<int>{2, 5, 4, 1, 6, 3};
    QTest::newRow("sizeable, played once, random start")
        << 2 << false << false << true << none << QList<int>{2, 1, 3, 6, 4, 5};
    QTest::newRow("fullscreen, looping")
        << 1 << true << false << false << none << QList<int>{2, 4, 4, 2, 5, 6, 6, 5, 1, 2, 1, 4};
    QTest::newRow("fullscreen, looping, random start")
        << 1 << true << false << true << none << QList<int>{2, 2, 2, 5, 2, 5, 3, 2, 1, 4, 2, 1};
    QTest::newRow("fullscreen, without repeats")
        << 1 << true << true << false << none << QList<int>{3, 5, 1, 4, 6, 2, 1, 2, 3, 4, 6, 5};
    QTest::newRow("sizeable, without repeats, random start")
        << 2 << true << true << true << none << QList<int>{3, 5, 1, 4, 6, 2, 1, 2, 6, 3, 4, 5, 6};
    QTest::newRow("fullscreen, looping, keys")
        << 1 << true << false << false << keys << QList<int>{2, 4, 4, 2, 5, 6, 6, 5, 1, 2, 1, 4};
    QTest::newRow("fullscreen, played once, keys, random start")
        << 1 << false << false << true << keys << QList<int>{2, 1, 2, 5, 6, 6, 2, 3, 4};
    QTest::newRow("fullscreen, without repeats, keys")
        << 1 << true << true << false << keys << QList<int>{3, 5, 1, 4, 6, 2, 1, 2, 3, 4, 6, 5};
    QTest::newRow("fullscreen, played once, list change")
        << 1 << false << false << false << listChange << QList<int>{2, 5, 4, 1, 3};
    QTest::newRow("fullscreen, without repeats, list change, random start")
        << 1 << true << true << true << listChange
        << QList<int>{3, 5, 1, 4, 2, 1, 3, 4, 5, 2, 1, 3};
}

void RandomAheadTest::givesTheItemsTheDrawsWhenDueGive() {
    QFETCH(int, mode);
    QFETCH(bool, loop);
    QFETCH(bool, withoutRepeats);
    QFETCH(bool, randomStart);
    QFETCH(Acts, acts);
    QFETCH(QList<int>, given);
    constexpr int kItems = 12;
    ShowFixture show(ShowFixture::numbered(6));
    show.controller->random() = RandomSource([] { return std::uint64_t{42}; }, 2024);
    show.options.setMode(mode);
    show.options.order = ScriptedShowOptions::Order::Random;
    show.options.loopTicked = loop;
    show.options.shuffleWithoutRepeatsTicked = withoutRepeats;
    show.options.randomStartTicked = randomStart;
    // The item the player was told to get ready while the one before played to its end.
    QString readied;
    qsizetype readiedAfter = 0;
    QStringList mismatches;
    QList<int> endedUnready; // items that played to their end with none made ready after them
    qsizetype preparedBefore = 0;
    show.onPlay = [&](ScriptedPlayer& player) {
        const qsizetype opened = show.opened.size();
        // An item that ends before it plays (a random start past its end) is not seen here.
        if (!readied.isEmpty() && readiedAfter == opened - 1 && show.opened.last() != readied)
            mismatches << QStringLiteral("item %1 is %2, %3 was made ready")
                              .arg(opened)
                              .arg(show.opened.last(), readied);
        readied.clear();
        const bool readiedNow = player.prepared.size() > preparedBefore;
        preparedBefore = player.prepared.size();
        const char act = acts.value(int(opened));
        if (opened >= kItems) {
            ShowFixture::windowOf(player)->unload();
            return;
        }
        if (act == 'b' || act == 'z') {
            QTest::keyClick(ShowFixture::windowOf(player), act);
            return;
        }
        if (act == 'l') {
            const QStringList previous = show.playList.paths();
            show.playList = PlayList(ShowFixture::numbered(int(previous.size()) - 1));
            show.controller->playListReplaced(previous);
        } else if (readiedNow) {
            readied = player.prepared.last();
            readiedAfter = opened;
        } else {
            endedUnready << int(opened);
        }
        player.playToEnd();
    };
    QVERIFY(show.start(60000));
    QList<int> numbers;
    for (const QString& path : std::as_const(show.opened))
        numbers << QFileInfo(path).baseName().toInt();
    QCOMPARE(numbers, given);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join("; ")));
    // Only the show's last item has none after it to get ready.
    if (!endedUnready.isEmpty() && endedUnready.last() == show.opened.size())
        endedUnready.removeLast();
    QCOMPARE(endedUnready, QList<int>{});
}

QTEST_MAIN(RandomAheadTest)
#include "random_ahead_test.moc"
