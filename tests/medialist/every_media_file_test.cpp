// What a listed folder gives with "Play every file in listed folders" ticked and unticked, in a
// rebuild on the window's thread and in one off it.
#include "GeneratedMedia.h"
#include "MediaListFixture.h"
#include "TempTree.h"
#include "platform/SettingsKeys.h"

#include <QtTest>

namespace {

// Three folders of five clips and five photos each, in mixed letter case, and names that no
// rebuild takes: not media, a "~" name, a hidden file.
const QStringList kClips = {
    "Holiday/IMG_2.MOV",    "Holiday/IMG_10.mp4",    "Holiday/VID_1.webm",
    "Holiday/VID_3.mts",    "Holiday/IMG_4.mkv",     "Holiday/Beach/b1.m4v",
    "Holiday/Beach/b2.3gp", "Holiday/Beach/b10.avi", "Holiday/Beach/b3.m2ts",
    "Holiday/Beach/b4.wmv", "Holiday/Town/t1.mp4",   "Holiday/Town/t2.mp4",
    "Holiday/Town/t3.ogv",  "Holiday/Town/t4.mpg",   "Holiday/Town/t5.flv"};
const QStringList kPhotos = {
    "Holiday/IMG_1.jpg",     "Holiday/IMG_3.JPEG",   "Holiday/IMG_11.png",   "Holiday/IMG_20.webp",
    "Holiday/PXL_1.heic",    "Holiday/Beach/b5.gif", "Holiday/Beach/b6.bmp", "Holiday/Beach/b7.tif",
    "Holiday/Beach/b8.avif", "Holiday/Beach/B9.JPG", "Holiday/Town/t6.tiff", "Holiday/Town/t7.jxl",
    "Holiday/Town/t8.heif",  "Holiday/Town/t9.jpg",  "Holiday/Town/t10.png"};
const QStringList kNeverTaken = {"Holiday/notes.txt", "Holiday/~IMG_5.jpg", "Holiday/.IMG_6.png",
                                 "Holiday/IMG_7.jpg.part"};

// The media as real files: a generated clip and photo copied to every name.
void makeTree(const TempTree& tree) {
    QTemporaryDir made;
    const QString clip = generateMedia(made.path(), QStringLiteral("clip.mp4"));
    const QString photo = generateMedia(made.path(), QStringLiteral("photo.jpg"));
    QVERIFY(!clip.isEmpty() && !photo.isEmpty());
    tree.folders({"Holiday/Beach", "Holiday/Town"});
    for (const QString& name : kClips)
        QVERIFY(QFile::copy(clip, tree.path(name)));
    for (const QString& name : kPhotos + kNeverTaken)
        QVERIFY(QFile::copy(photo, tree.path(name)));
}

} // namespace

class EveryMediaFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { makeTree(m_tree); }
    void listedFolderGives_data();
    void listedFolderGives();

private:
    TempTree m_tree;
};

void EveryMediaFileTest::listedFolderGives_data() {
    QTest::addColumn<bool>("everyFile");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QStringList>("expected");
    // Natural order within a folder, clips and photos together; then the sub-folders.
    const QStringList every = {
        "Holiday/IMG_1.jpg",     "Holiday/IMG_2.MOV",     "Holiday/IMG_3.JPEG",
        "Holiday/IMG_4.mkv",     "Holiday/IMG_10.mp4",    "Holiday/IMG_11.png",
        "Holiday/IMG_20.webp",   "Holiday/PXL_1.heic",    "Holiday/VID_1.webm",
        "Holiday/VID_3.mts",     "Holiday/Beach/b1.m4v",  "Holiday/Beach/b2.3gp",
        "Holiday/Beach/b3.m2ts", "Holiday/Beach/b4.wmv",  "Holiday/Beach/b5.gif",
        "Holiday/Beach/b6.bmp",  "Holiday/Beach/b7.tif",  "Holiday/Beach/b8.avif",
        "Holiday/Beach/B9.JPG",  "Holiday/Beach/b10.avi", "Holiday/Town/t1.mp4",
        "Holiday/Town/t2.mp4",   "Holiday/Town/t3.ogv",   "Holiday/Town/t4.mpg",
        "Holiday/Town/t5.flv",   "Holiday/Town/t6.tiff",  "Holiday/Town/t7.jxl",
        "Holiday/Town/t8.heif",  "Holiday/Town/t9.jpg",   "Holiday/Town/t10.png"};
    // Unticked: the first file of each folder video type, in type order.
    const QStringList firstOfEachType = {"Holiday/IMG_4.mkv",     "Holiday/IMG_2.MOV",
                                         "Holiday/IMG_10.mp4",    "Holiday/Beach/b4.wmv",
                                         "Holiday/Beach/b10.avi", "Holiday/Town/t5.flv",
                                         "Holiday/Town/t4.mpg",   "Holiday/Town/t1.mp4"};
    QTest::newRow("every file") << true << false << every;
    QTest::newRow("every file, off the window's thread") << true << true << every;
    QTest::newRow("unticked") << false << false << firstOfEachType;
    QTest::newRow("unticked, off the window's thread") << false << true << firstOfEachType;
}

void EveryMediaFileTest::listedFolderGives() {
    QFETCH(bool, everyFile);
    QFETCH(bool, background);
    QFETCH(QStringList, expected);
    QCOMPARE(kClips.size() + kPhotos.size(), 30);
    MediaListFixture fx;
    fx.store.saveSetting(settings_key::kPlayEveryFile, everyFile ? "1" : "0");
    fx.fileList->addItem("/files/first.mp4");
    fx.folderList->addItem(m_tree.path("Holiday") + "/");
    QStringList paths{"/files/first.mp4"};
    for (const QString& name : expected)
        paths << m_tree.path(name);
    if (background) {
        fx.controller.rebuildInBackground();
        QTRY_COMPARE(fx.playList(), paths);
    } else {
        fx.controller.rebuildPlayList();
        QCOMPARE(fx.playList(), paths);
    }
}

QTEST_MAIN(EveryMediaFileTest)
#include "every_media_file_test.moc"
