/*
 * Drives SettingsStore against real files in a temporary settings folder and checks what lands on
 * disk and what ErrorReport shows. Writes run inside ErrorReport steps over ScriptedDialogs, whose
 * box texts reported() cuts down to their first line; failures outside any step are caught as Qt
 * warnings by a temporarily installed message handler. Faults come from a small disk of the
 * settings' own, a folder without write permission, and FIFOs, device nodes, folders and dangling
 * links put at the settings path, while FifoHangGuard keeps a store that blocks on a FIFO from
 * hanging the run. Each store is made only after its test has prepared the file.
 */
#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "platform/ErrorReport.h"
#include "platform/SettingsStore.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// The location that every ErrorReport here is made with; failureAt puts it into the expected text.
const QString kLocation = QStringLiteral("Form1.Test");

// The boxes' first lines: the failure's description and where the step stands.
QStringList reported(const ScriptedDialogs& dialogs) {
    QStringList lines;
    // Only the text before the first blank line is kept, and its CRLF breaks become spaces, so a
    // description spread over two lines compares as one string.
    for (const QString& text : dialogs.boxTexts())
        lines << text.section(QStringLiteral("\r\r"), 0, 0).replace(QStringLiteral("\r\n"), " ");
    return lines;
}

QStringList& warnings() {
    // A function-local static so that the plain-function handler below can reach it; tests clear
    // it before they install the handler.
    static QStringList lines;
    return lines;
}

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Only warnings are kept, and nothing is passed on to the earlier handler while this one is
    // installed.
    if (type == QtWarningMsg)
        warnings() << text;
}

// Expected box text for a failed write in step `line`; for a failure that is only logged, the
// caller cuts the text at " in ", so the 0 put in then never shows.
QString failureAt(const TempSettings& settings, int line, const QString& reason) {
    return QStringLiteral(
               "Cannot write the settings file %1: %2 in Kestrelwing2021/08/31.%3 at line %4")
        .arg(settings.fileName(), reason, kLocation)
        .arg(line);
}

QByteArray bytesOf(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened reads as an empty array instead of failing the test here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder) {
    // Hidden and system entries are listed too, so a leftover temporary file shows up whatever its
    // name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A file list as long as a real one, some 11 KB: more than a page of the disk.
QString longVideoList() {
    QStringList videos;
    // 300 paths of about 40 characters each, spread over 12 holiday folders by k / 25.
    for (int k = 0; k < 300; ++k)
        videos << QStringLiteral("/home/user/Videos/Holidays %1/clip%2.mp4").arg(k / 25).arg(k);
    return videos.join(u';');
}

// The ways a write is made to fail; each row pairs one with the errno whose text the report must
// carry.
enum class Fault { FullDisk, PageLeftOnDisk, ReadOnlyDisk, FolderNotWritable };
// What is put at the settings path, directly or behind a link; Nothing is only used behind a link.
enum class Node { Fifo, Device, Folder, Nothing };

// Opens the writing end of a FIFO unless stopped within a hang guard: a reader that waits for a
// writer goes on, and the test fails instead of hanging.
class FifoHangGuard {
public:
    explicit FifoHangGuard(QByteArray fifo)
        : m_guard([this, fifo = std::move(fifo)](std::stop_token stop) {
              // The mutex and condition variable exist only to give the thread a one-minute sleep
              // that a stop can cut short.
              std::mutex mutex;
              std::condition_variable_any wake;
              std::unique_lock lock(mutex);
              // The predicate is always false, so wait_for returns only on timeout or on a stop
              // request, and a stop ends the thread without touching the FIFO.
              if (wake.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; }) ||
                  stop.stop_requested())
                  return;
              // Opened non-blocking for writing, a FIFO opens only while a reader has it open, so
              // success means the store is stuck on it; the open lets that reader go on, and the
              // close gives it end of file.
              const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (writer >= 0) {
                  m_released = true;
                  ::close(writer);
              }
          }) {}
    bool released() const { return m_released; }

private:
    // Written by the guard thread and read by the test thread, hence atomic.
    std::atomic<bool> m_released = false;
    // Declared last, so the thread starts only after m_released exists and, destroyed first, is
    // stopped and joined before m_released goes.
    std::jthread m_guard;
};

} // namespace

// Registered so that the data tables can hold these enums as columns.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Node)

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void lineThatCannotBeParsedIsNoWriteFailure_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("note") << QByteArray("# note");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("stray byte") << QByteArray("\xff");
        QTest::newRow("value without key") << QByteArray("=1");
        QTest::newRow("header without its bracket") << QByteArray("[Other");
    }

    void lineThatCannotBeParsedIsNoWriteFailure() {
        QFETCH(QByteArray, line);
        TempSettings settingsFolder;
        // A valid value comes first so the test can see it survive the bad line appended after it.
        settingsFolder.writeRaw(QStringLiteral("Videos=/a/x.mp4;/a/y.mp4"));
        QFile file(settingsFolder.fileName());
        QVERIFY(file.open(QIODevice::Append));
        file.write(line + '\n');
        file.close();
        SettingsStore store;
        QCOMPARE(store.getSetting(QStringLiteral("Videos"), QString()),
                 QStringLiteral("/a/x.mp4;/a/y.mp4"));

        ScriptedDialogs dialogs;
        ErrorReport(dialogs, kLocation).step(1, [&] {
            store.saveSetting(QStringLiteral("Check1"), QStringLiteral("1"));
            store.flush();
        });
        // An unparsable line is no reason to report anything when the file is written.
        QCOMPARE(reported(dialogs), QStringList());
        QCOMPARE(store.fileName(), settingsFolder.fileName());
        // The rewrite puts every key under the store's section header, quotes the value that holds
        // semicolons and drops the unparsable line.
        QCOMPARE(settingsFolder.readRaw(),
                 QStringLiteral("[Kestrelview]\nCheck1=1\nVideos=\"/a/x.mp4;/a/y.mp4\"\n"));
    }

    // Whoever writes, a failed write is reported once, by the step that asked for the write or
    // made the change; the change waits for the next write, and a write that succeeds reports
    // nothing old.
    void failedWriteIsReportedOnceAndItsChangeWrittenLater_data() {
        QTest::addColumn<bool>("savedInAStep");
        QTest::addColumn<bool>("flushedInAStep");
        QTest::addColumn<int>("reportedAt"); // 0: only logged
        // The saving step reports unless a later step flushes, in which case that flushing step
        // reports instead; with no step at all, the failure only goes to the log.
        QTest::newRow("flushed by a step") << false << true << 20;
        QTest::newRow("saved by a step, written by the timer") << true << false << 10;
        QTest::newRow("saved by a step and flushed by another") << true << true << 20;
        QTest::newRow("saved outside any step, written by the timer") << false << false << 0;
    }
    void failedWriteIsReportedOnceAndItsChangeWrittenLater() {
        QFETCH(bool, savedInAStep);
        QFETCH(bool, flushedInAStep);
        QFETCH(int, reportedAt);
        TempSettings settingsFolder;
        ScriptedDialogs dialogs;
        SettingsStore store;
        ErrorReport report(dialogs, kLocation);
        const auto runAt = [&](bool inAStep, int line, const std::function<void()>& body) {
            // Runs body inside a report step numbered line, or bare when it belongs to no step.
            if (inAStep)
                report.step(line, body);
            else
                body();
        };
        // The reason expected below is "Not a regular file", and after the failure the path is
        // checked not to hold a regular file.
        QVERIFY(settingsFolder.blockWrites());
        warnings().clear();
        const QtMessageHandler passOn = qInstallMessageHandler(recordWarning);
        // The scope guard puts the previous handler back even when a failed check leaves the test
        // early.
        const auto restoreHandler = qScopeGuard([passOn] { qInstallMessageHandler(passOn); });
        runAt(savedInAStep, 10, [&] { store.saveSetting(QStringLiteral("Check2"), "1"); });
        if (flushedInAStep)
            runAt(true, 20, [&] { store.flush(); });
        const QString failure =
            failureAt(settingsFolder, reportedAt, QStringLiteral("Not a regular file"));
        // A box names the step; the log has the description alone.
        const QStringList expected{reportedAt ? failure : failure.section(QStringLiteral(" in "), 0, 0)};
        // One entry across boxes and log together, polled because the timer's write comes later:
        // the failure is reported exactly once.
        QTRY_COMPARE(reported(dialogs) + warnings(), expected);
        QVERIFY(!QFileInfo(settingsFolder.fileName()).isFile());

        QVERIFY(settingsFolder.unblockWrites());
        // Once writes are unblocked, one successful write carries both the Check2 held back by the
        // failure and the new Check4.
        report.step(30, [&] { store.saveSetting(QStringLiteral("Check4"), "1"); });
        QTRY_COMPARE(settingsFolder.readRaw(),
                     QStringLiteral("[Kestrelview]\nCheck2=1\nCheck4=1\n"));
        // Still the single entry: the successful write reports nothing and does not repeat the old
        // failure.
        QCOMPARE(reported(dialogs) + warnings(), expected);
    }

    // A write that fails, at whatever point, leaves the last file as it was, byte for byte, says
    // why in the system's words and leaves no temporary file behind.
    void failedWriteKeepsTheLastFileAndSaysWhy_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << Fault::FullDisk << ENOSPC;
        QTest::newRow("a page left on the disk") << Fault::PageLeftOnDisk << ENOSPC;
        QTest::newRow("read-only disk") << Fault::ReadOnlyDisk << EROFS;
        QTest::newRow("folder not writable") << Fault::FolderNotWritable << EACCES;
    }
    void failedWriteKeepsTheLastFileAndSaysWhy() {
        QFETCH(Fault, fault);
        QFETCH(int, error);
        TempSettings settingsFolder;
        std::optional<SettingsDisk> disk;
        if (fault == Fault::FolderNotWritable) {
            // Root is not stopped by folder permissions, so this row cannot fail under root.
            if (::geteuid() == 0)
                QSKIP("root writes in any folder");
        } else {
            // The other faults need a 64 KB file system of the settings' own; without one the row
            // is skipped.
            disk.emplace(settingsFolder, 64 * 1024);
            if (!disk->failure().isEmpty())
                QSKIP(qPrintable("no disk of its own for the settings: " + disk->failure()));
        }
        settingsFolder.writeRaw(QStringLiteral("Check2=0\nVideos=\"%1\"").arg(longVideoList()));
        const QString folder = QFileInfo(settingsFolder.fileName()).path();
        const QByteArray before = bytesOf(settingsFolder.fileName());
        // The file must span more than two 4096-byte pages, so a new copy of it cannot fit in the
        // single page that the page-left row leaves free.
        QVERIFY(before.size() > 8192);
        SettingsStore store;
        switch (fault) {
        case Fault::FullDisk:
            QVERIFY(disk->fill());
            break;
        case Fault::PageLeftOnDisk:
            QVERIFY(disk->fill(4096));
            break;
        case Fault::ReadOnlyDisk:
            QVERIFY(disk->makeReadOnly());
            break;
        case Fault::FolderNotWritable:
            // Read and search only: the old file stays readable, but nothing new can be created in
            // the folder.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            break;
        }
        // Gives write permission back when the test ends, including an early end through a failed
        // check below.
        const auto writable = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });

        ScriptedDialogs dialogs;
        ErrorReport(dialogs, kLocation).step(10, [&] {
            store.saveSetting(QStringLiteral("Check2"), QStringLiteral("1"));
            store.flush();
        });
        QCOMPARE(reported(dialogs),
                 QStringList{failureAt(settingsFolder, 10, qt_error_string(error))});
        QCOMPARE(bytesOf(settingsFolder.fileName()), before);
        // Only the settings file remains in the folder: a temporary file made for the new version
        // would show up here.
        QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("Ambertide.ini")});
    }

    // Whatever a path that is no regular file names, directly or through a link, is never opened
    // (a FIFO would hold start-up for ever) nor replaced (it once replaced /dev/null), and a link
    // to nothing makes nothing at its end.
    void pathThatIsNoRegularFileIsNeitherReadNorReplaced_data() {
        QTest::addColumn<Node>("node");
        QTest::addColumn<bool>("throughALink");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("Not a regular file");
        QTest::newRow("FIFO") << Node::Fifo << false << notRegular;
        QTest::newRow("link to a FIFO") << Node::Fifo << true << notRegular;
        QTest::newRow("device") << Node::Device << false << notRegular;
        QTest::newRow("link to a device") << Node::Device << true << notRegular;
        QTest::newRow("folder") << Node::Folder << false << notRegular;
        QTest::newRow("link to a folder") << Node::Folder << true << notRegular;
        QTest::newRow("link to nothing") << Node::Nothing << true << qt_error_string(ENOENT);
    }
    void pathThatIsNoRegularFileIsNeitherReadNorReplaced() {
        QFETCH(Node, node);
        QFETCH(bool, throughALink);
        QFETCH(QString, reason);
        TempSettings settingsFolder;
        const QString folder = QFileInfo(settingsFolder.fileName()).path();
        QVERIFY(QDir().mkpath(folder));
        // Behind a link, the node is made elsewhere in the test folder and the settings path
        // becomes a link to it.
        const QString nodePath = throughALink ? settingsFolder.folder() + QStringLiteral("/node")
                                              : settingsFolder.fileName();
        const QByteArray nodeName = QFile::encodeName(nodePath);
        switch (node) {
        case Node::Fifo:
            QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
            break;
        case Node::Device: // the null device, as /dev/null
            // Making device nodes usually needs privileges, so the row is skipped when mknod
            // refuses.
            if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP(qPrintable("no device node can be made here: " + qt_error_string(errno)));
            break;
        case Node::Folder:
            QVERIFY(QDir().mkdir(nodePath));
            break;
        // Nothing is made, so the link made below dangles.
        case Node::Nothing:
            break;
        }
        if (throughALink)
            QVERIFY(QFile::link(nodePath, settingsFolder.fileName()));
        // stat follows the link, so before describes the node itself; for the dangling link, stat
        // fails.
        struct stat before {};
        const bool exists = ::stat(nodeName.constData(), &before) == 0;
        QCOMPARE(exists, node != Node::Nothing);

        std::optional<FifoHangGuard> hangGuard;
        // The guard starts before the store is made, because making the store is where a read of
        // the FIFO would block.
        if (node == Node::Fifo)
            hangGuard.emplace(nodeName);
        std::optional<SettingsStore> store;
        store.emplace();
        // Read before the reset: resetting stops and joins the guard thread, which would otherwise
        // open the FIFO once its minute ran out.
        const bool waitedForAWriter = hangGuard && hangGuard->released();
        hangGuard.reset();
        QVERIFY2(!waitedForAWriter, "the store waited to read the FIFO");
        // Nothing was read from the node, so the default comes back.
        QCOMPARE(store->getSetting(QStringLiteral("Check2"), QStringLiteral("<absent>")),
                 QStringLiteral("<absent>"));

        ScriptedDialogs dialogs;
        ErrorReport(dialogs, kLocation).step(10, [&] {
            store->saveSetting(QStringLiteral("Check2"), QStringLiteral("1"));
            store->flush();
        });
        // The reason is "Not a regular file" for a real node and, for the dangling link, the
        // system's text for ENOENT.
        QCOMPARE(reported(dialogs), QStringList{failureAt(settingsFolder, 10, reason)});
        store.reset(); // its last try, too, leaves the node alone

        struct stat after {};
        // Same existence, mode, inode and device number: the node was neither replaced nor
        // created, and nothing appeared at the end of the dangling link.
        QCOMPARE(::stat(nodeName.constData(), &after) == 0, exists);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_rdev, before.st_rdev);
        // The settings path is still a link if it was one, and it did not become one if it was
        // not.
        QCOMPARE(QFileInfo(settingsFolder.fileName()).isSymLink(), throughALink);
        QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("Ambertide.ini")});
    }

    // A link to a regular file (a file kept with others elsewhere) stays a link and its target
    // gets the new text; a replaced file keeps its permissions.
    void regularFileKeepsItsLinkAndItsPermissions_data() {
        QTest::addColumn<bool>("throughALink");
        QTest::newRow("file") << false;
        QTest::newRow("link to a file in another folder") << true;
    }
    void regularFileKeepsItsLinkAndItsPermissions() {
        QFETCH(bool, throughALink);
        TempSettings settingsFolder;
        QVERIFY(QDir().mkpath(QFileInfo(settingsFolder.fileName()).path()));
        // Behind a link, the real file is kept in a dotfiles folder inside the test folder.
        const QString target =
            throughALink ? settingsFolder.folder() + QStringLiteral("/dotfiles/kestrel.ini")
                         : settingsFolder.fileName();
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Kestrelview]\nCheck1=1\n");
        }
        // A mode other than the default for new files, checked again after the write to show that
        // the replacing file takes it over.
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        // Relative, as people make them: it is resolved from the link's folder.
        if (throughALink)
            QCOMPARE(::symlink("../dotfiles/kestrel.ini",
                               QFile::encodeName(settingsFolder.fileName()).constData()),
                     0);

        SettingsStore store;
        QCOMPARE(store.getSetting(QStringLiteral("Check1"), QString()), QStringLiteral("1"));
        store.saveSetting(QStringLiteral("Check2"), QStringLiteral("1"));
        store.flush();
        // The real file, behind the link if there is one, holds both the old key and the new one.
        QCOMPARE(bytesOf(target), QByteArray("[Kestrelview]\nCheck1=1\nCheck2=1\n"));
        QCOMPARE(QFileInfo(settingsFolder.fileName()).isSymLink(), throughALink);
        struct stat replaced {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &replaced), 0);
        QCOMPARE(replaced.st_mode & 07777, 0640u);
        // The target's folder holds only the target, so no temporary file was left beside it.
        QCOMPARE(entriesOf(QFileInfo(target).path()), QStringList{QFileInfo(target).fileName()});
    }

    // Qt's own INI reader, which every earlier version of the program used, reads every value
    // as it was saved.
    void qtsReaderReadsEverySavedValue() {
        // Values built around what QSettings' INI reader treats specially: separators, percent
        // signs, equals signs, quotes, non-ASCII text, empty and blank-padded values, backslashes,
        // and a leading @ that it reads as a type marker.
        const QList<std::pair<QString, QString>> values{
            {"Videos", "/v/a.mp4;/v/b%3Bc.mp4;;/v/100%25.mp4"},
            {"Number Of Videos", "4"},
            {"equals", "a=b"},
            {"quotes", "say \"hi\" 'there'"},
            {"unicode", "/Fotos/Ärger/日本/😀.jpg"},
            {"percent", "50% off"},
            {"empty", ""},
            {"blanks", "  padded  "},
            {"backslash", "C:\\x41\\"},
            {"at", "@String(x)"},
        };
        TempSettings settingsFolder;
        // A key that stands before any header and a second section with an encoded space in its
        // name must both survive the store's rewrite.
        settingsFolder.writeRaw(QStringLiteral("kept=yes\n[Other%20Part]\nkey=\"a;b\""));
        SettingsStore store;
        for (const auto& [key, value] : values)
            store.saveSetting(key, value);
        store.flush();
        // Spaces in keys are written percent-encoded, as QSettings' INI format expects.
        QVERIFY(settingsFolder.readRaw().contains(QStringLiteral("\nNumber%20Of%20Videos=4\n")));

        QSettings qt(settingsFolder.fileName(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            QCOMPARE(qt.value(QStringLiteral("Kestrelview/") + key).toString(), value);
        // The key that stood before any header is now read from the store's section.
        QCOMPARE(qt.value(QStringLiteral("Kestrelview/kept")).toString(), QStringLiteral("yes"));
        QCOMPARE(qt.value(QStringLiteral("Other Part/key")).toString(), QStringLiteral("a;b"));
        QCOMPARE(qt.status(), QSettings::NoError);
    }

    // Another program's change to the file is kept when the store next writes, and stores on
    // one file see each other's saves before they are written.
    void storesShareOneFileAndKeepChangesMadeOnDisk() {
        TempSettings settingsFolder;
        settingsFolder.writeRaw(QStringLiteral("Check1=0"));
        SettingsStore store;
        store.saveSetting(QStringLiteral("Check2"), QStringLiteral("1"));
        // A second store, made after the save but before any flush, already sees the value.
        QCOMPARE(SettingsStore().getSetting(QStringLiteral("Check2"), QString()),
                 QStringLiteral("1"));
        store.flush();
        // The file is rewritten behind the store's back, changing Check1 and adding Hand.
        settingsFolder.writeRaw(QStringLiteral("Check1=1\nCheck2=1\nHand=made"));
        store.saveSetting(QStringLiteral("Check4"), QStringLiteral("1"));
        store.flush();
        // The next write keeps the file's Check1=1 and Hand and adds Check4, with keys in
        // alphabetical order, as in the other expected texts.
        QCOMPARE(settingsFolder.readRaw(),
                 QStringLiteral("[Kestrelview]\nCheck1=1\nCheck2=1\nCheck4=1\nHand=made\n"));
    }
};

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
