/*
 * Tests the folder-listing helpers against real trees: path cleanup, the unsafe-name check, file
 * queries, entry types from a directory listing, natural ordering, mask listing, the subfolder
 * walk and the folder browser. Each slot that touches the disk builds its own TempTree, so rows
 * never see another row's files, links or permission changes. Data-driven slots pair a "_data"
 * method that adds one row per case with a slot that fetches the columns and compares the helper's
 * answer.
 */
#include "ScriptedDialogs.h"
#include "TempTree.h"
#include "medialist/FileListing.h"
#include "medialist/FolderWalk.h"
#include "medialist/NaturalOrder.h"
#include "platform/FileSystem.h"
#include "platform/FileSystemReading.h"
#include "platform/FolderBrowser.h"

#include <QtTest>
#include <dirent.h>
#include <sys/stat.h>

class FolderEnumerationTest : public QObject {
    Q_OBJECT
private slots:
    // A leading run of slashes becomes one, but elsewhere each pair of slashes becomes one in a
    // single left-to-right pass, so "a///b" keeps two: the first two become one, and the third
    // stays beside it.
    void normalizePath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("doubled after a folder") << "/Videos//a.mp4"
                                                << "/Videos/a.mp4";
        QTest::newRow("clean path unchanged") << "/Videos/a.mp4"
                                              << "/Videos/a.mp4";
        QTest::newRow("two leading become one") << "//server/share/a.mp4"
                                                << "/server/share/a.mp4";
        QTest::newRow("three leading become one") << "///server//a.mp4"
                                                  << "/server/a.mp4";
        QTest::newRow("one pass: three become two") << "a///b"
                                                    << "a//b";
        QTest::newRow("one pass: four become two") << "/a////b"
                                                   << "/a//b";
        QTest::newRow("relative doubled") << "a//b"
                                          << "a/b";
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("root doubled") << "//"
                                      << "/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalizePath() {
        QFETCH(QString, path);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizePath(path), normalized);
    }

    // The row names give each byte string's meaning: control codes, the C1 range, a question mark
    // and bytes that are not valid or complete UTF-8 count as unsafe. Multi-byte UTF-8, including
    // a character beyond the BMP and a no-break space, does not.
    void hasUnsafeCharacters_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("unsafe");
        QTest::newRow("plain") << QByteArray("clip 2 (final)") << false;
        QTest::newRow("accented UTF-8") << QByteArray("\xc3\x9c"
                                                      "ber")
                                        << false;
        QTest::newRow("beyond the BMP") << QByteArray("\xf0\x9f\x8e\xac") << false;
        QTest::newRow("no-break space U+00A0") << QByteArray("a\xc2\xa0") << false;
        QTest::newRow("code 1") << QByteArray("a\x01") << true;
        QTest::newRow("code 31") << QByteArray("a\x1f") << true;
        QTest::newRow("code 127") << QByteArray("a\x7f") << true;
        QTest::newRow("U+0080") << QByteArray("a\xc2\x80") << true;
        QTest::newRow("U+009F") << QByteArray("a\xc2\x9f") << true;
        QTest::newRow("question mark") << QByteArray("what?") << true;
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") << true;
        QTest::newRow("cut UTF-8") << QByteArray("a\xc3") << true;
    }
    void hasUnsafeCharacters() {
        QFETCH(QByteArray, name);
        QFETCH(bool, unsafe);
        QCOMPARE(HasUnsafeCharacters(name), unsafe);
    }

    void pathQueries_data() {
        QTest::addColumn<QString>("path");   // relative to the tree, or absolute, or empty
        QTest::addColumn<int>("attributes"); // -1: cannot be queried
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("canOpen");
        // A link to a folder counts as a folder that exists and cannot be opened. A broken link
        // still gives an attributes word but does not exist, while a missing or empty path gives
        // no word at all.
        QTest::newRow("file") << "clip.mp4" << 32 << false << true << true;
        QTest::newRow("dot-file") << ".clip.mp4" << 34 << false << true << true;
        QTest::newRow("folder") << "Folder" << 16 << true << true << false;
        QTest::newRow("folder with separator") << "Folder/" << 16 << true << true << false;
        QTest::newRow("dot-folder") << ".cache" << 22 << true << true << false;
        QTest::newRow("link to folder") << "toFolder" << 1040 << true << true << false;
        QTest::newRow("dot-link to folder") << ".toFolder" << 1046 << true << true << false;
        QTest::newRow("link to file") << "toFile" << 1056 << false << true << true;
        QTest::newRow("broken link") << "broken" << 1024 << false << false << false;
        QTest::newRow("missing") << "missing" << -1 << false << false << false;
        QTest::newRow("empty") << "" << -1 << false << false << false;
        QTest::newRow("root") << "/" << 16 << true << true << false;
    }
    void pathQueries() {
        QFETCH(QString, path);
        QFETCH(int, attributes);
        QFETCH(bool, isDirectory);
        QFETCH(bool, exists);
        QFETCH(bool, canOpen);
        // The tree is rebuilt for every row, so each row's links point at files made within that
        // row.
        TempTree tree;
        tree.files({"clip.mp4", ".clip.mp4"});
        tree.folders({"Folder", ".cache"});
        tree.link("toFolder", tree.path("Folder"));
        tree.link(".toFolder", tree.path("Folder"));
        tree.link("toFile", tree.path("clip.mp4"));
        tree.link("broken", tree.path("nothing"));
        // Absolute paths and the empty path pass through unchanged; joining the empty path to the
        // tree would query the tree's root instead of the empty path.
        const QString full = path.isEmpty() || path.startsWith('/') ? path : tree.path(path);

        const std::optional<quint32> word = FileAttributes(full);
        // An empty optional becomes -1, so one int column covers both answers.
        QCOMPARE(word ? int(*word) : -1, attributes);
        QCOMPARE(IsDirectory(full), isDirectory);
        QCOMPARE(FileExists(full), exists);
        QCOMPARE(CanOpenFile(full), canOpen);
    }

    // The type a listing gives spares the look-up; an unknown type (file systems that do not
    // tell) is looked up and comes out the same.
    void entryTypeWithAndWithoutTheListingsType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<unsigned>("type"); // of the target, 0: cannot be queried
        QTest::addColumn<bool>("isLink");
        QTest::newRow("file") << "clip.mp4" << unsigned(S_IFREG) << false;
        QTest::newRow("folder") << "Folder" << unsigned(S_IFDIR) << false;
        QTest::newRow("link to file") << "toFile" << unsigned(S_IFREG) << true;
        QTest::newRow("link to folder") << "toFolder" << unsigned(S_IFDIR) << true;
        QTest::newRow("broken link") << "broken" << 0u << true;
        QTest::newRow("fifo") << "pipe" << unsigned(S_IFIFO) << false;
    }
    void entryTypeWithAndWithoutTheListingsType() {
        QFETCH(QString, name);
        QFETCH(unsigned, type);
        QFETCH(bool, isLink);
        TempTree tree;
        tree.files({"clip.mp4"});
        tree.folders({"Folder"});
        tree.link("toFile", tree.path("clip.mp4"));
        tree.link("toFolder", tree.path("Folder"));
        tree.link("broken", tree.path("nothing"));
        // The fifo row checks a type that is neither a file, a folder nor a link.
        QCOMPARE(::mkfifo(QFile::encodeName(tree.path("pipe")).constData(), 0644), 0);

        // The folder stays open until the scope guard closes it, because EntryTargetMode is later
        // given its descriptor through dirfd.
        DIR* folder = ::opendir(QFile::encodeName(tree.root()).constData());
        QVERIFY(folder);
        const auto closeFolder = qScopeGuard([folder] { ::closedir(folder); });
        std::optional<unsigned char> listed;
        // The loop reads the whole listing and keeps the d_type of the entry whose decoded name
        // matches the row's name.
        while (const dirent* entry = ::readdir(folder)) {
            if (QFile::decodeName(entry->d_name) == name)
                listed = entry->d_type;
        }
        QVERIFY(listed);
        // Each entry is tried twice, with the type the listing reported and with DT_UNKNOWN, which
        // forces a look-up; both must give the same target type and link flag.
        for (const unsigned char given : {*listed, static_cast<unsigned char>(DT_UNKNOWN)}) {
            // The flag starts as the opposite of the expected answer, so the check proves
            // EntryTargetMode wrote it.
            bool link = !isLink;
            const unsigned mode =
                EntryTargetMode(::dirfd(folder), QFile::encodeName(name).constData(), given, link);
            // Only the file-type bits are compared; for the broken link the expected 0 means no
            // type bits are set.
            QCOMPARE(mode & S_IFMT, type);
            QCOMPARE(link, isLink);
        }
    }

    void naturalOrder_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("numbers by value") << "clip2.mp4"
                                          << "clip10.mp4";
        QTest::newRow("case ignored") << "Clip1.mp4"
                                      << "clip2.mp4";
        QTest::newRow("case ignored, upper after") << "clip2.mp4"
                                                   << "CLIP10.mp4";
        QTest::newRow("shorter prefix first") << "clip.mp4"
                                              << "clip1.mp4";
        QTest::newRow("digits before letters") << "10"
                                               << "a";
        // Twenty nines against a one followed by twenty zeros: both exceed 64 bits, yet the
        // shorter number must still come first by value.
        QTest::newRow("numbers longer than 64 bits") << "n99999999999999999999"
                                                     << "n100000000000000000000";
        // When names compare equal while ignoring case and number value, code points decide: "A"
        // before "a", and "v01" before "v1" because '0' is below '1'.
        QTest::newRow("tie by code point: case") << "A.mp4"
                                                 << "a.mp4";
        QTest::newRow("tie by code point: leading zero") << "v01"
                                                         << "v1";
        QTest::newRow("accented after ASCII") << "f"
                                              << "\u00e9";
        QTest::newRow("accented case ignored") << "\u00c9a"
                                               << "\u00e9b";
        QTest::newRow("beyond the BMP after U+FFEE") << "\uffee"
                                                     << "\U0001F3AC";
    }
    // The three checks require a strict ordering: the first row value is less, the reverse is not,
    // and no name is less than itself.
    void naturalOrder() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(NaturalLess(first, second));
        QVERIFY(!NaturalLess(second, first));
        QVERIFY(!NaturalLess(first, first));
    }

    void listFilesReturnsEveryMatchInNaturalOrder() {
        TempTree tree;
        QStringList expected;
        // Files are created in reverse, so creation order cannot produce the expected order;
        // natural order puts clip2 before clip10.
        for (int i = 1; i <= 120; ++i)
            expected << QStringLiteral("clip%1.mp4").arg(i);
        QStringList shuffled = expected;
        std::reverse(shuffled.begin(), shuffled.end());
        tree.files(shuffled);
        QCOMPARE(ListFilesInFolder(tree.root(), "*.mp4"), expected);
        tree.folders({"empty"});
        // An empty folder and a missing one both give an empty list rather than failing.
        QCOMPARE(ListFilesInFolder(tree.path("empty"), "*.*"), QStringList());
        QCOMPARE(ListFilesInFolder(tree.path("missing"), "*.*"), QStringList());
    }

    void listFilesMatchesTheMask_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("names");
        // The folder "sub.mp4" and the broken link "i.mp4" never appear. The link "h.mp4" to a
        // file does, and so do the dot-file and the "~" name.
        const QStringList mp4{".f.mp4", "a.MP4", "b.mp4", "h.mp4", "~g.mp4"};
        QTest::newRow("type, any case") << "*.mp4" << mp4;
        QTest::newRow("type in capitals") << "*.AVI" << QStringList{"c.avi"};
        // Matching ignores case and uses the whole name: "*.*" takes "d" although it has no dot,
        // and "*.mp4" does not take "e.mp4.txt".
        QTest::newRow("every file")
            << "*.*" << QStringList{".f.mp4", "a.MP4",     "b.mp4", "c.avi",
                                    "d",      "e.mp4.txt", "h.mp4", "~g.mp4"};
        QTest::newRow("last extension only") << "*.txt" << QStringList{"e.mp4.txt"};
        QTest::newRow("wildcard in the type") << "*.m?4" << mp4;
        QTest::newRow("no match") << "*.xyz" << QStringList();
    }
    void listFilesMatchesTheMask() {
        QFETCH(QString, mask);
        QFETCH(QStringList, names);
        TempTree tree;
        tree.files({"a.MP4", "b.mp4", "c.avi", "d", "e.mp4.txt", ".f.mp4", "~g.mp4"});
        tree.folders({"sub.mp4"});
        tree.link("h.mp4", tree.path("a.MP4"));
        tree.link("i.mp4", tree.path("gone.mp4"));
        QCOMPARE(ListFilesInFolder(tree.root(), mask), names);
    }

    void walkGoesLevelByLevel() {
        TempTree tree;
        tree.folders({"A/a10/x", "A/a2/y/deep", "A/b", "Leaf"});
        const QString a = tree.path("A") + '/';
        QStringList set{a};
        // The walk goes breadth first: every folder one level down, in natural order (a2 before
        // a10), then the next level. Each found folder is appended with a trailing slash.
        CollectSubfolders(set, true);
        QCOMPARE(set, (QStringList{a, a + "a2/", a + "a10/", a + "b/", a + "a2/y/", a + "a10/x/",
                                   a + "a2/y/deep/"}));

        set = QStringList{a};
        // With false, only the folders directly inside each given entry are added.
        CollectSubfolders(set, false);
        QCOMPARE(set, (QStringList{a, a + "a2/", a + "a10/", a + "b/"}));

        const QStringList leaf{tree.path("Leaf") + '/'};
        set = leaf;
        CollectSubfolders(set, true);
        // A folder without subfolders leaves the set as it was.
        QCOMPARE(set, leaf);
    }

    void walkSkipsHiddenUnsafeAndLoopingFolders() {
        TempTree tree;
        // The hidden folder, the names with a control byte, a question mark or bytes that are not
        // UTF-8 are all left out together with everything inside them.
        tree.folders({"A/ok", "A/.git/objects", "A/bad\x01name/inner", "A/what?/inner"});
        tree.rawFolder("A", "\xff\xfe");
        tree.link("A/ok/back", tree.path("A"));
        const QString a = tree.path("A") + '/';
        QStringList set{a};
        CollectSubfolders(set, true);
        // The link back leads to a folder already entered: it is left out.
        QCOMPARE(set, (QStringList{a, a + "ok/"}));
    }

    void walkLeavesOutFoldersThatCannotBeRead() {
        TempTree tree;
        tree.folders({"A/locked/inner", "A/open/inner"});
        tree.setMode("A/locked", 0);
        const QString a = tree.path("A") + '/';
        QStringList set{a};
        {
            UnprivilegedAccess access(tree);
            CollectSubfolders(set, true);
        }
        // Restoring the mode lets the temporary tree's removal enter the locked folder again.
        tree.setMode("A/locked", 0755);
        QCOMPARE(set, (QStringList{a, a + "open/", a + "open/inner/"}));
    }

    void walkLeavesOutFoldersThatVanish() {
        TempTree tree;
        tree.folders({"A/a/deep", "A/b"});
        const QString a = tree.path("A") + '/';
        // Runs at the first served event, after the walk has found a and b but before it
        // enters them.
        QTimer::singleShot(0, [&] { QVERIFY(QDir(tree.path("A/a")).removeRecursively()); });
        QStringList set{a};
        CollectSubfolders(set, true);
        // Removing "a" also takes "a/deep", and "b" is still listed because the walk had already
        // found it.
        QCOMPARE(set, (QStringList{a, a + "b/"}));
    }

    void walkKeepsGivenEntriesItDoesNotEnter() {
        TempTree tree;
        tree.files({"clip.mp4"});
        tree.folders({".hidden/sub", "B/sub"});
        // The given entries are a file, a hidden folder, a missing path and a real folder; only
        // the last one is entered. The other three stay in place.
        const QStringList given{tree.path("clip.mp4") + '/', tree.path(".hidden") + '/',
                                tree.path("gone") + '/', tree.path("B") + '/'};
        QStringList set = given;
        CollectSubfolders(set, true);
        // The result is the given list unchanged, followed by the one subfolder of B.
        QCOMPARE(set, given + QStringList{tree.path("B") + "/sub/"});
    }

    void browseForFolderCutsAtTheFirstNul() {
        ScriptedDialogs dialogs;
        // Two answers are queued: a folder followed by three NUL characters, then an empty answer
        // for the second call.
        dialogs.folderAnswers << QStringLiteral("/home/me/Videos") + QString(3, QChar(0))
                              << QString();
        // The answer is cut at its first NUL, leaving the bare folder; the empty answer comes back
        // empty.
        QCOMPARE(BrowseForFolder(dialogs, nullptr, "Pick:", "/start"),
                 QStringLiteral("/home/me/Videos"));
        QCOMPARE(BrowseForFolder(dialogs, nullptr, "Pick:", "/start"), QString());
        // The scripted dialog records the prompt and starting folder it was given, and the first
        // call must have passed them unchanged.
        QCOMPARE(dialogs.folderBrowsers.first(), qMakePair(QString("Pick:"), QString("/start")));
    }
};

QTEST_MAIN(FolderEnumerationTest)
#include "folder_enumeration_test.moc"
