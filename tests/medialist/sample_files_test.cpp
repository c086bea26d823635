/*
 * Checks the sample files feature. SaveSampleSnapshot stores a scrambled Snapshot setting listing
 * the files in the Samples folder under the program folder. The fixture's sample files button adds
 * the recorded files that still exist to the file list and asks whether to open that folder.
 * Opening goes through QDesktopServices, so the tests either install FolderOpener as the file-URL
 * handler to see what would open, or install none and empty PATH so that opening fails. Answers to
 * boxes come from the fixture's scripted dialogs, queued in order.
 */
#include "../medialist/MediaListFixture.h"
#include "medialist/SampleFiles.h"
#include "medialist/Scrambler.h"

#include <QDesktopServices>
#include <QtTest>

namespace {

// Asked on every click of the sample files button, even when nothing is added.
const QString kQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?");

// Creates the Samples folder of a program folder with the given files.
QString makeSamples(const QString& programFolder, const QStringList& names) {
    const QString samples = programFolder + QStringLiteral("/Samples/");
    QDir().mkpath(samples);
    for (const QString& name : names) {
        QFile file(samples + name);
        // Opening for writing creates an empty file; only the names matter, and a failure ends the
        // whole run through qFatal.
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot create a sample");
    }
    return samples;
}

QString unscrambledRecord(const SettingsStore& store) {
    const QString stored = store.getSetting(QStringLiteral("Snapshot"), QString());
    // UnscrambleText yields one character per byte; toLatin1 recovers those bytes and fromUtf8
    // decodes them, so a name such as Straße comes back whole.
    return QString::fromUtf8(UnscrambleText(stored, QStringLiteral("velmorta")).toLatin1());
}

} // namespace

// Stands in for the desktop's file browser.
class FolderOpener : public QObject {
    Q_OBJECT
public:
    // Sends QDesktopServices::openUrl calls for file URLs to open() instead of the desktop; the
    // destructor removes the handler, so a test without a FolderOpener gets the desktop's own
    // handling.
    FolderOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class SampleFilesTest : public QObject {
    Q_OBJECT
private slots:
    void recordHoldsEverySampleInNaturalOrder() {
        MediaListFixture fx;
        const QString samples =
            makeSamples(fx.programFolder.path(), {"clip10.mp4", "Straße.jpg", "clip2.mp4"});
        QDir().mkpath(samples + "folder");
        SaveSampleSnapshot(fx.store, fx.programFolder.path());
        // Natural order puts clip2 before clip10; the sub-folder is not recorded, and full paths
        // are joined by '|'.
        const QString expected =
            samples + "clip2.mp4|" + samples + "clip10.mp4|" + samples + "Straße.jpg";
        QCOMPARE(unscrambledRecord(fx.store), expected);
        // The scrambled text comes back unchanged from the settings file.
        const QString stored = fx.store.getSetting("Snapshot", QString());
        // The stored text differs from the plain record's UTF-8 bytes read as Latin-1, so it is
        // not stored in plain form.
        QVERIFY(stored != QString::fromLatin1(expected.toUtf8()));
        QCOMPARE(SettingsStore().getSetting("Snapshot", QString()), stored);
    }

    void noSamplesGiveAnEmptyRecord_data() {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("empty folder") << true;
        QTest::newRow("no folder") << false;
    }
    void noSamplesGiveAnEmptyRecord() {
        QFETCH(bool, folderExists);
        MediaListFixture fx;
        if (folderExists)
            makeSamples(fx.programFolder.path(), {});
        SaveSampleSnapshot(fx.store, fx.programFolder.path());
        // An empty Samples folder and a missing one both give an empty record.
        QCOMPARE(fx.stored("Snapshot"), QString());
    }

    void buttonAddsEachExistingSampleOnce() {
        MediaListFixture fx;
        FolderOpener opener;
        const QString samples =
            makeSamples(fx.programFolder.path(), {"a.mp4", "b.mkv", "c.jpg", "gone.avi"});
        SaveSampleSnapshot(fx.store, fx.programFolder.path());
        // Removed after the snapshot, so the record names a file that no longer exists; it is not
        // added.
        QVERIFY(QFile::remove(samples + "gone.avi"));
        // Exactly the same text is not added again; the same path in other letters is.
        const QString otherCase = fx.programFolder.path() + "/samples/A.MP4";
        fx.fileList->addItems({samples + "b.mkv", otherCase});
        // First click answered No, second Yes: both clicks ask, but only the second opens the
        // folder.
        fx.dialogs.messageAnswers << MessageResult::No << MessageResult::Yes;
        fx.sampleFilesButton->click();
        fx.sampleFilesButton->click();

        // Rows already present stay first; a.mp4 and c.jpg are appended in record order, and the
        // second click adds nothing more. The play list and the stored Videos setting follow the
        // file list.
        const QStringList rows{samples + "b.mkv", otherCase, samples + "a.mp4", samples + "c.jpg"};
        QCOMPARE(fx.fileList->texts(), rows);
        QCOMPARE(fx.playList(), rows);
        QCOMPARE(fx.stored("Videos"), rows.join(';'));
        QCOMPARE(fx.dialogs.boxTexts(), (QStringList{kQuestion, kQuestion}));
        QCOMPARE(fx.dialogs.boxes.first().buttons, MessageButtons::YesNo);
        QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(samples)});
    }

    void recordFromAnotherProgramFolderAddsNothing_data() {
        QTest::addColumn<bool>("recorded");
        QTest::newRow("program folder moved") << true;
        QTest::newRow("nothing recorded") << false;
    }
    void recordFromAnotherProgramFolderAddsNothing() {
        QFETCH(bool, recorded);
        MediaListFixture fx;
        FolderOpener opener;
        QTemporaryDir moved;
        makeSamples(fx.programFolder.path(), {"a.mp4"});
        if (recorded)
            SaveSampleSnapshot(fx.store, fx.programFolder.path());
        QVERIFY(QDir().rename(fx.programFolder.path() + "/Samples", moved.path() + "/Samples"));
        // Any record now names paths that are gone, and the folder offered for opening is taken
        // from the current program folder.
        fx.services.programFolder = moved.path();
        fx.sampleFilesButton->click();
        QCOMPARE(fx.fileList->count(), 0);
        QCOMPARE(fx.dialogs.boxTexts(), QStringList{kQuestion});
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(moved.path() + "/Samples/")});
    }

    void folderThatNoFileManagerOpensIsNamed() {
        MediaListFixture fx;
        const QString samples = makeSamples(fx.programFolder.path(), {"a.mp4"});
        // No handler and no opener on the search path: the desktop has nothing to open it with.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir noPrograms;
        qputenv("PATH", noPrograms.path().toUtf8());
        fx.dialogs.messageAnswers << MessageResult::Yes;
        fx.sampleFilesButton->click();
        // Restored straight after the click, before any QCOMPARE, which returns early on failure
        // and would otherwise leave PATH empty.
        qputenv("PATH", path);
        QCOMPARE(fx.dialogs.boxTexts(),
                 (QStringList{kQuestion, "No file manager could open the folder of the sample "
                                         "files. You can open it yourself; it is:\n" +
                                             samples}));
        // The box naming the folder, so it can be opened by hand, has only an Ok button.
        QCOMPARE(fx.dialogs.boxes.last().buttons, MessageButtons::Ok);
        QCOMPARE(fx.dialogs.boxes.last().caption, QStringLiteral("Kestrelview"));
    }
};

QTEST_MAIN(SampleFilesTest)
#include "sample_files_test.moc"
