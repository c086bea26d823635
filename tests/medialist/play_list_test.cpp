/*
 * Drives MediaListController::rebuildPlayList through MediaListFixture and checks the play list
 * built from the file list and the folder list. It also checks the message boxes recorded by the
 * fixture's scripted dialogs and the window pointer value. File-list rows come first, exactly as
 * entered; listed folders are then read from temporary trees made with TempTree. Two tests queue
 * zero-delay timers before calling the rebuild, and their callbacks run while it is still going,
 * so a test can act on the window in the middle of a walk.
 */
#include "MediaListFixture.h"
#include "TempTree.h"

#include <QtTest>

namespace {

// Expected text of the box shown when the play list reaches its cap, compared word for word with
// what the scripted dialogs recorded.
const QString kLimitMessage = QStringLiteral(
    "The software has a limit of 32700 files. Some of your added files will not be played.");

// Builds count distinct paths from /v/clip1.mp4 upward; they need not exist, since file-list rows
// are taken without being checked, and reserve spares regrowth in the 40000-row case.
QStringList numberedPaths(int count) {
    QStringList paths;
    paths.reserve(count);
    for (int i = 1; i <= count; ++i)
        paths << QStringLiteral("/v/clip%1.mp4").arg(i);
    return paths;
}

} // namespace

class PlayListTest : public QObject {
    Q_OBJECT
private slots:
    // Order as the expected list encodes it: file-list rows as entered, with duplicates and
    // non-media text kept. Each listed folder follows level by level: V, then s2 before s10 in
    // natural order, then s2/deep. Each folder gives at most one file per extension, with
    // extensions compared without regard to case, so clip10.mp4, j.avi and notes.txt are absent.
    // V/s2, listed a second time, adds i.avi and deep/d.mkv again.
    void fileListFirstThenOneFilePerTypeLevelByLevel() {
        TempTree tree;
        tree.files({"V/clip10.mp4", "V/clip2.mp4", "V/z.avi", "V/x.MKV", "V/notes.txt", "V/a.mpeg",
                    "V/a.mpg", "V/m.mov", "V/o.ogg", "V/w.wmv", "V/f.flv", "V/s2/j.avi",
                    "V/s2/i.avi", "V/s10/k.mp4", "V/s10/Über.mkv", "V/s2/deep/d.mkv"});
        const QString v = tree.path("V");
        MediaListFixture fx;
        fx.fileList->addItems({"/files/one.mp4", "not media at all", "/files/one.mp4"});
        // As the add commands store it, and once more as a sub-folder given without "/".
        fx.folderList->addItems({v + "/", v + "/s2"});
        fx.controller.rebuildPlayList();
        QCOMPARE(fx.playList(),
                 (QStringList{"/files/one.mp4", "not media at all", "/files/one.mp4", v + "/x.MKV",
                              v + "/o.ogg", v + "/w.wmv", v + "/f.flv", v + "/z.avi", v + "/a.mpg",
                              v + "/a.mpeg", v + "/m.mov", v + "/clip2.mp4", v + "/s2/i.avi",
                              v + "/s10/Über.mkv", v + "/s10/k.mp4", v + "/s2/deep/d.mkv",
                              v + "/s2/i.avi", v + "/s2/deep/d.mkv"}));
        // A rebuild that stays under the cap shows no box and leaves the pointer at its default.
        QVERIFY(fx.dialogs.boxes.isEmpty());
        QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));
    }

    void filesAndFoldersThatAreNotTakenAreSkipped() {
        TempTree tree;
        // Names the walk passes over: a leading ~ or dot, a folder holding a control character or
        // a ?, an unreadable folder, a hidden folder met while walking, and a file created from
        // raw bytes.
        tree.files({"S/~a.mp4", "S/b.mp4", "S/.c.avi", "S/d.avi", "S/h.mkv", "S/.git/e.mp4",
                    "S/bad\x01name/f.mp4", "S/what?/f.mp4", "S/ok/g.mov", "S/locked/l.mp4",
                    "S/.hidden/n.mp4"});
        tree.rawFile("S", "\xff.flv");
        tree.link("S/ok/loop", tree.path("S"));
        tree.setMode("S/locked", 0);
        const QString s = tree.path("S");
        MediaListFixture fx;
        // Entries that add nothing of their own: an empty row, a row naming a file (b.mp4 still
        // appears once, from S itself), and a folder that does not exist.
        fx.folderList->addItems({"", s, s + "/b.mp4", tree.path("gone") + "/", s + "/.hidden"});
        {
            UnprivilegedAccess access(tree);
            fx.controller.rebuildPlayList();
        }
        // Read access is given back after the rebuild, so the locked folder can be removed with
        // the rest of the tree.
        tree.setMode("S/locked", 0755);
        // The loop's link leads to a folder already walked: its files are not taken again. A
        // hidden folder listed by the user is read, just not walked into.
        QCOMPARE(fx.playList(),
                 (QStringList{s + "/h.mkv", s + "/d.avi", s + "/b.mp4", s + "/ok/g.mov",
                              s + "/.hidden/n.mp4"}));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    // Every row expecting 32767 entries also expects the limit box, so the box appears whenever
    // the list reaches the cap, even when nothing was left out (exactly 32767 rows, no folder).
    // 32765 rows plus the one folder file end at 32766 with no box.
    void playListStopsAtItsCap_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("message");
        QTest::newRow("40000 files") << 40000 << true << 32767 << true;
        QTest::newRow("exactly 32767 files") << 32767 << false << 32767 << true;
        QTest::newRow("a folder file fills the last place") << 32766 << true << 32767 << true;
        QTest::newRow("one place left") << 32765 << true << 32766 << false;
    }
    void playListStopsAtItsCap() {
        QFETCH(int, files);
        QFETCH(bool, withFolder);
        QFETCH(int, expected);
        QFETCH(bool, message);
        TempTree tree;
        tree.files({"F/only.mp4"});
        MediaListFixture fx;
        const QStringList rows = numberedPaths(files);
        fx.fileList->addItems(rows);
        if (withFolder)
            fx.folderList->addItem(tree.path("F"));
        int pointerAtMessage = -1;
        // Called while the box is up; it records the pointer at that moment, which must already be
        // the default rather than busy.
        fx.dialogs.whileMessageBox = [&](const ScriptedDialogs::Box&) {
            pointerAtMessage = fx.pointer->value();
        };
        fx.controller.rebuildPlayList();

        const QStringList played = fx.playList();
        QCOMPARE(played.size(), expected);
        QCOMPARE(played.first(), rows.first());
        // When file-list rows filled every place, the last entry is row expected - 1; otherwise
        // the folder file took the last place, so 32766 rows with expected 32767 end on
        // F/only.mp4.
        QCOMPARE(played.last(), files >= expected ? rows[expected - 1] : tree.path("F/only.mp4"));
        QCOMPARE(fx.dialogs.boxTexts(), message ? QStringList{kLimitMessage} : QStringList());
        if (message) {
            QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
            QCOMPARE(fx.dialogs.boxes.first().buttons, MessageButtons::Ok);
            QCOMPARE(pointerAtMessage, int(WindowPointer::Default));
        }
        QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));
    }

    void pointerIsBusyWhileTheWalkServesEvents() {
        TempTree tree;
        tree.files({"F/a.mp4"});
        MediaListFixture fx;
        fx.folderList->addItem(tree.path("F"));
        int pointerDuringWalk = -1;
        // A zero-delay timer fires only when events are processed; because the walk serves events,
        // it fires mid-walk and sees Busy, whereas firing after the rebuild would record Default.
        QTimer::singleShot(0, [&] { pointerDuringWalk = fx.pointer->value(); });
        fx.controller.rebuildPlayList();
        QCOMPARE(pointerDuringWalk, int(WindowPointer::Busy));
        QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));
    }

    void rebuildRequestedDuringARebuildRunsAfterIt() {
        TempTree tree;
        tree.files({"F/a.mp4", "F/sub/b.avi"});
        MediaListFixture fx;
        fx.fileList->addItems({"/v/one.mp4", "/v/two.mp4"});
        fx.folderList->addItem(tree.path("F"));
        bool removalBlocked = false;
        // While the walk serves events: a double-click must not remove anything, and clearing
        // the folder list asks for a rebuild.
        QTimer::singleShot(0, [&] {
            fx.fileList->selectPosition(1);
            const QRect row = fx.fileList->visualItemRect(fx.fileList->topLevelItem(0));
            QTest::mouseDClick(fx.fileList->viewport(), Qt::LeftButton, {}, row.center());
            // Taken straight after the double-click on the first row: the count must still be 2.
            removalBlocked = fx.fileList->count() == 2;
            fx.clearFoldersButton->click();
        });
        fx.controller.rebuildPlayList();
        QVERIFY(removalBlocked);
        // Ignored, the request would leave the folder's files; nested, it would also repeat the
        // file list. Deferred, the rebuild after the running one reflects the cleared folder list.
        QCOMPARE(fx.playList(), (QStringList{"/v/one.mp4", "/v/two.mp4"}));
        QCOMPARE(fx.folderList->count(), 0);
    }
};

QTEST_MAIN(PlayListTest)
#include "play_list_test.moc"
