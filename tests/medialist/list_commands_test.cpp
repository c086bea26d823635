/*
 * Drives the media list commands end to end through a MediaListFixture. Each test queues answers
 * in the fixture's scripted dialogs, clicks a button or calls rebuildPlayList, then checks the
 * file and folder lists, the play list, the stored settings and the window pointer. TempTree puts
 * real files, folders and links on disk, so folder walks run against the file system. The
 * fixture's stored reports "<absent>" for a key no command wrote, which is how the tests tell a
 * skipped save from a save of empty text.
 */
#include "MediaListFixture.h"
#include "TempTree.h"

#include <QMimeData>
#include <QtTest>

namespace {

// The file dialog must get this title and this filter verbatim; the filter is a chain of
// description and pattern pairs, each ended by a bar.
const QString kAddFilesTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
const QString kExpectedAddFilesFilter =
    QStringLiteral("Video Files (*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4)|"
                   "*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4|All Files (*.*)|*.*|");
const QString kExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
                   "for all doc files, etc.)");
// Put in the file list before a command, so every test also shows that commands append after
// existing rows instead of replacing them.
const QString kPreset = QStringLiteral("/pre/set.mp4");

// Turns paths relative to the tree into the absolute paths the lists and the play list hold.
QStringList under(const TempTree& tree, const QStringList& relatives) {
    QStringList paths;
    for (const QString& relative : relatives)
        paths << tree.path(relative);
    return paths;
}

} // namespace

class ListCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void addVideoFiles_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("added");
        // A single chosen file is added exactly as the dialog returned it, doubled slash included;
        // only several files are joined with their folder and normalised.
        QTest::newRow("one file, exactly as returned")
            << QStringList{"/media//My Clips/a.avi"} << QStringList{"/media//My Clips/a.avi"};
        QTest::newRow("three files of one folder")
            << QStringList{"/m/a.avi", "/m/b.avi", "/m/c.avi"}
            << QStringList{"/m/a.avi", "/m/b.avi", "/m/c.avi"};
        QTest::newRow("three files at the root") << QStringList{"/a.avi", "/b.avi", "/c.avi"}
                                                 << QStringList{"/a.avi", "/b.avi", "/c.avi"};
        QTest::newRow("several files are joined and normalised")
            << QStringList{"/m//a.avi", "/m//b.avi"} << QStringList{"/m/a.avi", "/m/b.avi"};
        // Cancelling gives no files: nothing is added and Videos is not written, yet the play list
        // is still rebuilt.
        QTest::newRow("cancelled") << QStringList() << QStringList();
    }
    void addVideoFiles() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, added);
        MediaListFixture fx;
        fx.fileList->addItem(kPreset);
        // Queued so the dialog opened by the click returns this list.
        fx.dialogs.fileAnswers << chosen;
        fx.addFilesButton->click();
        QCOMPARE(fx.dialogs.fileDialogTitles, QStringList{kAddFilesTitle});
        QCOMPARE(fx.dialogs.fileDialogFilters, QStringList{kExpectedAddFilesFilter});
        const QStringList rows = QStringList{kPreset} + added;
        QCOMPARE(fx.fileList->texts(), rows);
        QCOMPARE(fx.playList(), rows); // rebuilt, also when cancelled
        // Videos holds the whole file list, preset included, and is written only when something
        // was added.
        QCOMPARE(fx.stored("Videos"),
                 added.isEmpty() ? QStringLiteral("<absent>") : rows.join(';'));
    }

    void tooManyFilesForTheNameBufferAddNothing() {
        MediaListFixture fx;
        fx.fileList->addItem(kPreset);
        QStringList chosen;
        // Each name is 3 + 72 + 4 = 79 characters, about 32,000 for all 400, and the command
        // refuses the whole selection rather than adding part of it.
        for (int i = 0; i < 400; ++i)
            chosen << QStringLiteral("/m/%1.avi").arg(i, 72, 10, QLatin1Char('0'));
        fx.dialogs.fileAnswers << chosen;
        fx.addFilesButton->click();
        QCOMPARE(fx.dialogs.boxTexts(),
                 QStringList{"You've selected too many files to add.\r\rPlease try adding via the "
                             "\"Add All\" button."});
        QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
        QCOMPARE(fx.fileList->texts(), QStringList{kPreset});
        QCOMPARE(fx.playList(), QStringList()); // not rebuilt
    }

    void addAllFilesInFolder_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("added");
        // Matching ignores case, so b.TXT is taken. Names starting with ~ or a dot, and everything
        // inside the hidden .g folder, are skipped. Each folder's own files come before its
        // subfolders' files.
        QTest::newRow("txt") << "txt" << QStringList{"T/a.txt", "T/b.TXT", "T/sub/f.txt"};
        QTest::newRow("every file")
            << "*" << QStringList{"T/a.txt", "T/b.TXT", "T/e.mp4", "T/sub/f.txt", "T/sub2/i.mp4"};
        QTest::newRow("mp4") << "mp4" << QStringList{"T/e.mp4", "T/sub2/i.mp4"};
    }
    void addAllFilesInFolder() {
        QFETCH(QString, extension);
        QFETCH(QStringList, added);
        TempTree tree;
        tree.files({"T/a.txt", "T/b.TXT", "T/~c.txt", "T/.d.txt", "T/e.mp4", "T/sub/f.txt",
                    "T/sub/.g/h.txt", "T/sub2/i.mp4"});
        MediaListFixture fx;
        // A folder stored before the click, which the browser must open at.
        fx.store.saveSetting("LastFolder", "/where/I/was");
        fx.fileList->addItem(kPreset);
        fx.dialogs.inputAnswers << extension;
        fx.dialogs.folderAnswers << tree.path("T");
        fx.addFolderFilesButton->click();

        QCOMPARE(fx.dialogs.prompts.size(), 1);
        QCOMPARE(fx.dialogs.prompts.first().prompt, kExtensionPrompt);
        QCOMPARE(fx.dialogs.prompts.first().caption, QStringLiteral("Kestrelview"));
        // With no Extension stored, the prompt offers txt.
        QCOMPARE(fx.dialogs.prompts.first().defaultText, QStringLiteral("txt"));
        QCOMPARE(fx.dialogs.folderBrowsers,
                 (QList<QPair<QString, QString>>{{"Please select folder:", "/where/I/was"}}));
        const QStringList rows = QStringList{kPreset} + under(tree, added);
        QCOMPARE(fx.fileList->texts(), rows);
        QCOMPARE(fx.playList(), rows);
        // Both the answered extension and the chosen folder are saved for the next use of the
        // command.
        QCOMPARE(fx.stored("Extension"), extension);
        QCOMPARE(fx.stored("LastFolder"), tree.path("T"));
        QCOMPARE(fx.stored("Videos"), rows.join(';'));
        // The pointer is back at Default once the walk is over.
        QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));
    }

    void addAllFilesInFolderStopsEarly_data() {
        QTest::addColumn<std::optional<QString>>("extension");
        QTest::addColumn<bool>("browsed");
        QTest::newRow("prompt cancelled") << std::optional<QString>() << false;
        // An empty answer stops the command like a cancelled prompt: no browser opens and nothing
        // is saved or rebuilt.
        QTest::newRow("empty extension") << std::optional<QString>(QString()) << false;
        QTest::newRow("browser cancelled") << std::optional<QString>("avi") << true;
    }
    void addAllFilesInFolderStopsEarly() {
        QFETCH(std::optional<QString>, extension);
        QFETCH(bool, browsed);
        MediaListFixture fx;
        fx.fileList->addItem(kPreset);
        fx.dialogs.inputAnswers << extension;
        fx.addFolderFilesButton->click();
        QCOMPARE(fx.dialogs.folderBrowsers.size(), browsed ? 1 : 0);
        QCOMPARE(fx.fileList->texts(), QStringList{kPreset});
        // Only a cancelled browser still rebuilds the play list.
        QCOMPARE(fx.playList(), browsed ? QStringList{kPreset} : QStringList());
        // Extension is saved as soon as the prompt is answered, so it stays even when the browser
        // is then cancelled; LastFolder is not written in any of these cases.
        QCOMPARE(fx.stored("Extension"), browsed ? *extension : QStringLiteral("<absent>"));
        QCOMPARE(fx.stored("LastFolder"), QStringLiteral("<absent>"));
    }

    void addFolderStoresWhereTheBrowserReopens() {
        TempTree tree;
        tree.files({"V/a.mp4", "W/b.avi"});
        MediaListFixture fx;
        // Three answers: a folder without a trailing slash, one with it, and an empty answer that
        // cancels the third click.
        fx.dialogs.folderAnswers << tree.path("V") << tree.path("W") + "/" << QString();
        fx.addFolderButton->click();
        fx.addFolderButton->click();
        fx.addFolderButton->click(); // cancelled
        // Each entry ends in exactly one slash whether the answer had one or not, and the
        // cancelled click adds no row.
        QCOMPARE(fx.folderList->texts(), (QStringList{tree.path("V") + "/", tree.path("W") + "/"}));
        // The first browser opens with nothing stored; each later one opens at the previous answer
        // exactly as returned, slash and all.
        QCOMPARE(fx.dialogs.folderBrowsers,
                 (QList<QPair<QString, QString>>{{"Please select folder:", ""},
                                                 {"Please select folder:", tree.path("V")},
                                                 {"Please select folder:", tree.path("W") + "/"}}));
        // LastFolderDot keeps the last accepted answer unchanged, so the cancel did not overwrite
        // it.
        QCOMPARE(fx.stored("LastFolderDot"), tree.path("W") + "/");
        // Listview5 stores the folder list rows joined by semicolons.
        QCOMPARE(fx.stored("Listview5"), fx.folderList->texts().join(';'));
        // The play list takes each listed folder's files in list order.
        QCOMPARE(fx.playList(), under(tree, {"V/a.mp4", "W/b.avi"}));
    }

    void addAllSubfoldersListsTheTreeLevelByLevel() {
        TempTree tree;
        // The .hidden folder must be left out of the listing.
        tree.folders({"A/b", "A/a/x", "A/.hidden"});
        tree.files({"A/a/x/clip.mp4"});
        MediaListFixture fx;
        fx.dialogs.folderAnswers << tree.path("A");
        fx.addSubfoldersButton->click();
        const QString a = tree.path("A") + "/";
        // The answer comes first, then its children in name order, then the next level down, so
        // A/a/x follows A/b.
        QCOMPARE(fx.folderList->texts(), (QStringList{a, a + "a/", a + "b/", a + "a/x/"}));
        // LastFolderDot keeps the answer as given, with no slash added.
        QCOMPARE(fx.stored("LastFolderDot"), tree.path("A"));
        QCOMPARE(fx.stored("Listview5"), fx.folderList->texts().join(';'));
        // The file is reached from the folder and from each of its parents.
        QCOMPARE(fx.playList(), QStringList(3, a + "a/x/clip.mp4"));
    }

    void clearLists_data() {
        QTest::addColumn<bool>("folderList");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("file list") << false << false << true;
        // Busy blocks clearing the file list only; the folder list is cleared even while busy.
        QTest::newRow("file list while busy") << false << true << false;
        QTest::newRow("folder list") << true << false << true;
        QTest::newRow("folder list while busy") << true << true << true;
    }
    void clearLists() {
        QFETCH(bool, folderList);
        QFETCH(bool, busy);
        QFETCH(bool, cleared);
        TempTree tree;
        tree.files({"F/a.mp4"});
        MediaListFixture fx;
        fx.fileList->addItem(kPreset);
        fx.folderList->addItem(tree.path("F"));
        if (busy)
            fx.pointer->setValue(WindowPointer::Busy);
        (folderList ? fx.clearFoldersButton : fx.clearFilesButton)->click();
        ListView* list = folderList ? fx.folderList : fx.fileList;
        QCOMPARE(list->count(), cleared ? 0 : 1);
        // The play list is rebuilt in every case.
        QCOMPARE(fx.playList(),
                 fx.fileList->texts() +
                     (fx.folderList->count() ? under(tree, {"F/a.mp4"}) : QStringList()));
        // A cleared list is saved as empty text, while a refused clear leaves the key unwritten.
        QCOMPARE(fx.stored(folderList ? "Listview5" : "Videos"),
                 cleared ? QString() : QStringLiteral("<absent>"));
    }

    void removeOneEntry_data() {
        QTest::addColumn<bool>("folderList");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"/r/1/", "/r/2/", "/r/3/"};
        QTest::newRow("file, double-click")
            << false << false << 2 << false << QStringList{"/r/1/", "/r/3/"};
        QTest::newRow("file, Delete")
            << false << true << 1 << false << QStringList{"/r/2/", "/r/3/"};
        QTest::newRow("folder, double-click")
            << true << false << 3 << false << QStringList{"/r/1/", "/r/2/"};
        QTest::newRow("folder, Delete")
            << true << true << 2 << false << QStringList{"/r/1/", "/r/3/"};
        // Positions are 1-based, so 0 leaves no row selected and Delete removes nothing.
        QTest::newRow("nothing selected") << false << true << 0 << false << all;
        QTest::newRow("file while busy") << false << false << 2 << true << all;
        QTest::newRow("folder while busy") << true << true << 2 << true << all;
    }
    void removeOneEntry() {
        QFETCH(bool, folderList);
        QFETCH(bool, byKey);
        QFETCH(int, selected);
        QFETCH(bool, busy);
        QFETCH(QStringList, remaining);
        MediaListFixture fx;
        ListView* list = folderList ? fx.folderList : fx.fileList;
        list->addItems({"/r/1/", "/r/2/", "/r/3/"});
        // Added after the three rows, so in the file-list cases the preset is the fourth row and
        // outlives the removal; the count check below allows for it.
        fx.fileList->addItem(kPreset);
        list->selectPosition(selected);
        if (busy)
            fx.pointer->setValue(WindowPointer::Busy);
        if (byKey)
            QTest::keyClick(list, Qt::Key_Delete);
        else // on the selected row: its press keeps the selection
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->topLevelItem(selected - 1)).center());
        // Only the leading rows are compared, leaving out the preset that follows in the file-list
        // cases.
        QCOMPARE(list->texts().mid(0, remaining.size()), remaining);
        QCOMPARE(list->count(), remaining.size() + (folderList ? 0 : 1));
        QCOMPARE(fx.playList(), fx.fileList->texts()); // rebuilt whatever happened
        // A save happens only when a row was actually removed: not while busy and not with nothing
        // selected.
        const bool removed = !busy && selected > 0;
        QCOMPARE(fx.stored(folderList ? "Listview5" : "Videos"),
                 removed ? list->texts().join(';') : QStringLiteral("<absent>"));
        // Nothing takes the removed row's place, so a second Delete removes nothing.
        QCOMPARE(list->selectedPosition(), removed ? 0 : selected);
    }

    // A folder that may be listed but not searched gives names whose paths cannot be opened,
    // and links that lead through it lead nowhere.
    void filesOfAFolderThatCannotBeSearchedAreNotTaken_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("taken"); // in A/open
        // The play list takes the first of each type, in the order of the types.
        QTest::newRow("folder list") << "folder list" << QStringList{"y.avi", "a.mp4"};
        QTest::newRow("Add All File(s) In Folder") << "add all" << QStringList{"a.mp4", "y.avi"};
        QTest::newRow("drop onto the file list") << "drop" << QStringList{"a.mp4", "y.avi"};
    }
    void filesOfAFolderThatCannotBeSearchedAreNotTaken() {
        QFETCH(QString, command);
        QFETCH(QStringList, taken);
        TempTree tree;
        // Files under listed can be named but not opened. e.mkv links out of listed to a reachable
        // file, 0.mp4 links from open through listed and so leads nowhere, and y.avi links to
        // a.mp4 within open.
        tree.files({"A/open/a.mp4", "A/listed/b.mp4", "A/listed/c.avi", "A/listed/sub/d.mkv"});
        tree.link("A/listed/e.mkv", tree.path("A/open/a.mp4"));
        tree.link("A/open/0.mp4", "../listed/b.mp4");
        tree.link("A/open/y.avi", "a.mp4");
        // With mode 0744 other users may read the folder's names but not enter it, which is what
        // makes listed unsearchable once access is reduced.
        tree.setMode("A/listed", 0744);
        MediaListFixture fx;
        // The store writes as the unprivileged user too.
        QVERIFY(QFile::setPermissions(fx.settingsFolder.folder(), QFileDevice::Permissions(0x7777)));
        {
            // The commands run while this scope holds the reduced access; the checks follow once
            // it ends.
            UnprivilegedAccess access(tree);
            if (command == "folder list") {
                fx.folderList->addItem(tree.path("A") + "/");
                // rebuildPlayList walks the folder list directly, without any dialog.
                fx.controller.rebuildPlayList();
            } else if (command == "add all") {
                fx.dialogs.inputAnswers << QStringLiteral("*");
                fx.dialogs.folderAnswers << tree.path("A");
                fx.addFolderFilesButton->click();
            } else {
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(tree.path("A"))});
                QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
                QCoreApplication::sendEvent(fx.fileList->viewport(), &enter);
                QDropEvent drop({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
                QCoreApplication::sendEvent(fx.fileList->viewport(), &drop);
                // The drop is handled once the drag has ended.
                QTRY_VERIFY(!fx.playList().isEmpty());
            }
        }
        // Expected names become absolute paths inside A/open.
        for (QString& name : taken)
            name = tree.path("A/open/" + name);
        QCOMPARE(fx.playList(), taken);
        // Unreachable files are skipped silently, with no message box.
        QCOMPARE(fx.dialogs.boxTexts(), QStringList());
    }

    // A link back up the tree and a second way into one folder: each folder is walked once,
    // under the path that reaches it first.
    void foldersReachedAgainThroughLinksAreWalkedOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("folder list") << "folder list";
        QTest::newRow("Add All File(s) In Folder") << "add all";
        QTest::newRow("Add All Subfolders In Folder") << "add subfolders";
        QTest::newRow("drop onto the file list") << "drop";
    }
    void foldersReachedAgainThroughLinksAreWalkedOnce() {
        QFETCH(QString, command);
        TempTree tree;
        tree.files({"R/r.mp4", "R/sub1/s1.mp4", "R/sub2/s2.mp4"});
        // loop leads back up to R, and link is a second way into sub2; in name order link comes
        // before sub2, so sub2's file is found under link.
        tree.link("R/sub1/loop", "..");
        tree.link("R/link", "sub2");
        const QString r = tree.path("R");
        MediaListFixture fx;
        if (command == "folder list") {
            fx.folderList->addItem(r + "/");
            fx.controller.rebuildPlayList();
        } else if (command == "add all") {
            fx.dialogs.inputAnswers << QStringLiteral("*");
            fx.dialogs.folderAnswers << r;
            fx.addFolderFilesButton->click();
        } else if (command == "add subfolders") {
            fx.dialogs.folderAnswers << r;
            fx.addSubfoldersButton->click();
            // link and sub1 are listed, but sub2 and sub1/loop are not, since each reaches a
            // folder that was already listed.
            QCOMPARE(fx.folderList->texts(), (QStringList{r + "/", r + "/link/", r + "/sub1/"}));
            return; // each listed folder is walked again by the rebuild, as the user asked
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(r)});
            QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(fx.fileList->viewport(), &enter);
            QDropEvent drop({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(fx.fileList->viewport(), &drop);
            // The drop is handled once the drag has ended.
            QTRY_VERIFY(!fx.playList().isEmpty());
        }
        QCOMPARE(fx.playList(),
                 (QStringList{r + "/r.mp4", r + "/link/s2.mp4", r + "/sub1/s1.mp4"}));
    }

    void missingFoldersAreMarkedNotRemoved() {
        TempTree tree;
        tree.files({"here/a.mp4"});
        MediaListFixture fx;
        const QStringList entries{tree.path("here") + "/", tree.path("gone") + "/"};
        fx.folderList->addItems(entries);
        fx.controller.rebuildPlayList();
        QCOMPARE(fx.folderList->texts(), entries);
        // Tells by 1-based position whether a row has a foreground colour set, and gives its
        // tooltip.
        const auto mark = [&](int position) {
            const QTreeWidgetItem* row = fx.folderList->topLevelItem(position - 1);
            return std::pair(row->data(0, Qt::ForegroundRole).isValid(), row->toolTip(0));
        };
        // A folder that exists carries no mark; the missing one stays in the list with a colour
        // and a tooltip.
        QCOMPARE(mark(1), std::pair(false, QString()));
        QCOMPARE(mark(2).first, true);
        QVERIFY2(mark(2).second.contains("cannot be found"), qPrintable(mark(2).second));
        // Once the folder exists, the next rebuild clears its mark and takes its file.
        tree.files({"gone/b.mp4"});
        fx.controller.rebuildPlayList();
        QCOMPARE(mark(2), std::pair(false, QString()));
        QCOMPARE(fx.playList(), (QStringList{tree.path("here/a.mp4"), tree.path("gone/b.mp4")}));
    }

    void otherKeysChangeNothing() {
        MediaListFixture fx;
        fx.fileList->addItems({"/a.mp4", "/b.mp4"});
        fx.fileList->selectPosition(1);
        // Only Delete removes a row; Backspace and other keys leave the list and the play list
        // alone.
        QTest::keyClick(fx.fileList, Qt::Key_Backspace);
        QTest::keyClick(fx.fileList, Qt::Key_X);
        QCOMPARE(fx.fileList->count(), 2);
        QCOMPARE(fx.playList(), QStringList()); // no rebuild
    }

    void failedSaveIsReportedAndTheCommandGoesOn() {
        TempTree tree;
        tree.files({"V/a.mp4"});
        MediaListFixture fx;
        // From here the fixture's store fails to write, so the saves made by the click fail.
        fx.breakStore();
        fx.dialogs.folderAnswers << tree.path("V");
        fx.addFolderButton->click();
        // The command's two saves make one write, reported by the step of the first.
        QTRY_COMPARE(fx.dialogs.boxTexts().size(), 1);
        QVERIFY(fx.dialogs.boxTexts().first().contains(
            "\r\nin Kestrelwing2021/08/31.Form1.PushButton15_Click at line 106"));
        // The failure is reported under its own caption rather than the application's.
        QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Application Error"));
        // Despite the failed save, the folder is listed, its file is played and the pointer is
        // restored.
        QCOMPARE(fx.folderList->texts(), QStringList{tree.path("V") + "/"});
        QCOMPARE(fx.playList(), QStringList{tree.path("V/a.mp4")});
        QCOMPARE(fx.pointer->value(), int(WindowPointer::Default));
    }
};

// QTEST_MAIN creates a full application, which the widget-based fixture needs.
QTEST_MAIN(ListCommandsTest)
#include "list_commands_test.moc"
