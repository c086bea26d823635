// The play list keeps up with the listed folders while a show runs: their changes rebuild it off
// the window's thread, and a show learns where its items went.
#include "MediaListFixture.h"
#include "TempTree.h"
#include "medialist/PlayListChange.h"

#include <QSignalSpy>
#include <QtTest>

using Positions = QList<std::int32_t>;

// Uses the fixture's fake watcher: watched holds the folders it was asked to watch, change()
// reports a change, and most caps how many it takes. Watcher-driven results are polled with
// QTRY_COMPARE, which retries until a timeout, rather than checked at once.
class PlayListWatchTest : public QObject {
    Q_OBJECT
private slots:
    void itemsAreFollowedByPathAndOccurrence_data();
    void itemsAreFollowedByPathAndOccurrence();
    void changedFoldersRebuildThePlayListWhileOn();
    void folderThatIsNotThereYetIsWatchedFromAbove();
    void listWithNoMediaLeftIsKept();
    void foldersPastTheLimitAreReadAgainAtEachPass();
};

// Positions are 1-based and 0 means none. positionNow gives where the item at an old position is
// now, or 0 if it is gone, matching by path and by occurrence of that path: in "the same path
// twice, one left" the first a (1) moves to 2 and the second a (3) is gone. inOrderPositionNow
// maps a gone or out-of-range position to where the nearest earlier surviving item is now, or 0:
// in "one removed", b at 2 gives 1 and 4 gives 2.
void PlayListWatchTest::itemsAreFollowedByPathAndOccurrence_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<Positions>("now");     // positionNow of 0 to before.size() + 1
    QTest::addColumn<Positions>("inOrder"); // inOrderPositionNow of the same
    QTest::newRow("one added before") << QStringList{"a", "b"} << QStringList{"x", "a", "b"}
                                      << Positions{0, 2, 3, 0} << Positions{0, 2, 3, 3};
    QTest::newRow("one removed") << QStringList{"a", "b", "c"} << QStringList{"a", "c"}
                                 << Positions{0, 1, 0, 2, 0} << Positions{0, 1, 1, 2, 2};
    QTest::newRow("the first removed") << QStringList{"a", "b"} << QStringList{"b"}
                                       << Positions{0, 0, 1, 0} << Positions{0, 0, 1, 1};
    QTest::newRow("the same path twice, one left")
        << QStringList{"a", "b", "a"} << QStringList{"b", "a"} << Positions{0, 2, 1, 0, 0}
        << Positions{0, 2, 1, 1, 1};
    QTest::newRow("all gone") << QStringList{"a"} << QStringList{} << Positions{0, 0, 0}
                              << Positions{0, 0, 0};
}

void PlayListWatchTest::itemsAreFollowedByPathAndOccurrence() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(Positions, now);
    QFETCH(Positions, inOrder);
    // Built from the two lists alone, so the mapping is tested without any folder or watcher.
    const PlayListChange change(before, after);
    Positions gotNow;
    Positions gotInOrder;
    // Runs from 0 to one past the last old position, so both positions outside the list are mapped
    // too.
    for (std::int32_t position = 0; position <= before.size() + 1; ++position) {
        gotNow << change.positionNow(position);
        gotInOrder << change.inOrderPositionNow(position);
    }
    QCOMPARE(gotNow, now);
    QCOMPARE(gotInOrder, inOrder);
}

void PlayListWatchTest::changedFoldersRebuildThePlayListWhileOn() {
    TempTree tree;
    tree.files({"V/a.mp4", "V/s/b.mp4"});
    MediaListFixture fx;
    fx.folderList->addItem(tree.path("V") + "/");
    fx.controller.rebuildPlayList();
    // Created after the first rebuild, so only watcher-driven replacements are caught.
    QSignalSpy replaced(&fx.controller, &MediaListController::playListReplaced);

    fx.controller.watchFolders(true);
    // Watching registers the listed folder and each sub-folder found under it.
    QTRY_COMPARE(fx.watcher->watched, (QStringList{tree.path("V"), tree.path("V/s")}));
    tree.files({"V/s/c.mkv", "V/t/d.avi"});
    fx.watcher->change();
    // Same order as a manual rebuild: a.mp4 at the top level, then s with c.mkv before b.mp4, then
    // t.
    const QStringList grown{tree.path("V/a.mp4"), tree.path("V/s/c.mkv"), tree.path("V/s/b.mp4"),
                            tree.path("V/t/d.avi")};
    QTRY_COMPARE(fx.playList(), grown);
    // The new folder is watched too.
    QTRY_COMPARE(fx.watcher->watched,
                 (QStringList{tree.path("V"), tree.path("V/s"), tree.path("V/t")}));
    // The first argument of the first emission is the list as it stood before the change.
    QCOMPARE(replaced.first().first().toStringList(),
             (QStringList{tree.path("V/a.mp4"), tree.path("V/s/b.mp4")}));
    // The window was never busy, so nothing stood in a person's way.
    QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));

    // Removing a watched folder whole drops its files at the next reported change.
    QVERIFY(QDir(tree.path("V/s")).removeRecursively());
    fx.watcher->change();
    QTRY_COMPARE(fx.playList(), (QStringList{tree.path("V/a.mp4"), tree.path("V/t/d.avi")}));

    // Off: nothing is watched.
    fx.controller.watchFolders(false);
    // Checked without retrying: watchFolders(false) has emptied the watched set by the time it
    // returns.
    QVERIFY(fx.watcher->watched.isEmpty());
}

void PlayListWatchTest::folderThatIsNotThereYetIsWatchedFromAbove() {
    TempTree tree;
    tree.folders({"mnt"});
    MediaListFixture fx;
    fx.folderList->addItem(tree.path("mnt/share/videos") + "/");
    fx.controller.rebuildPlayList();
    fx.controller.watchFolders(true);
    // The listed folder does not exist yet, so its nearest existing parent, mnt, is watched in its
    // place.
    QTRY_COMPARE(fx.watcher->watched, QStringList{tree.path("mnt")});
    tree.files({"mnt/share/videos/a.mp4"});
    fx.watcher->change();
    QTRY_COMPARE(fx.playList(), QStringList{tree.path("mnt/share/videos/a.mp4")});
    // Once the folder exists, it is watched itself and mnt is dropped.
    QTRY_COMPARE(fx.watcher->watched, QStringList{tree.path("mnt/share/videos")});
}

void PlayListWatchTest::listWithNoMediaLeftIsKept() {
    TempTree tree;
    tree.files({"V/a.mp4"});
    MediaListFixture fx;
    fx.folderList->addItem(tree.path("V"));
    fx.controller.rebuildPlayList();
    QSignalSpy rebuilt(&fx.controller, &MediaListController::playListRebuilt);
    fx.controller.watchFolders(true);
    // Turning watching on brings one rebuild of its own before any change is reported.
    QTRY_COMPARE(rebuilt.size(), 1);
    QVERIFY(QFile::remove(tree.path("V/a.mp4")));
    fx.watcher->change();
    QTRY_COMPARE(rebuilt.size(), 2);
    // The second rebuild found no media, yet the play list keeps what it held.
    QCOMPARE(fx.playList(), QStringList{tree.path("V/a.mp4")});
    // Clearing the lists by hand empties it.
    fx.clearFoldersButton->click();
    QVERIFY(fx.playList().isEmpty());
}

void PlayListWatchTest::foldersPastTheLimitAreReadAgainAtEachPass() {
    TempTree tree;
    tree.files({"V/a.mp4", "V/s/b.mp4"});
    MediaListFixture fx;
    fx.folderList->addItem(tree.path("V"));
    fx.controller.rebuildPlayList();
    // The fake watcher then takes a single folder, so V is watched and V/s is left unwatched.
    fx.watcher->most = 1;
    QSignalSpy rebuilt(&fx.controller, &MediaListController::playListRebuilt);
    fx.controller.watchFolders(true);
    QTRY_COMPARE(rebuilt.size(), 1);
    QCOMPARE(fx.watcher->watched, QStringList{tree.path("V")});
    // A change in the folder left unwatched goes untold; the pass finds it.
    tree.files({"V/s/d.mkv"});
    // Rereads the folders left unwatched, bringing in d.mkv, which goes before b.mp4 as mkv does
    // in the other tests.
    fx.controller.rescanUnlessWatched();
    QTRY_COMPARE(fx.playList(), (QStringList{tree.path("V/a.mp4"), tree.path("V/s/d.mkv"),
                                             tree.path("V/s/b.mp4")}));
}

QTEST_MAIN(PlayListWatchTest)
#include "play_list_watch_test.moc"
