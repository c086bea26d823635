// The cache of decoded photos: a photo is decoded once while it stays as it is, again once it
// changes, and the folder keeps to its limit by dropping what was used longest ago.
#include "GeneratedHeif.h"
#include "GeneratedMedia.h"
#include "playback/DecodedPictureCache.h"
#include "playback/PictureStandIns.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// True only when the file opens and every byte is written, so a short write fails the caller's
// QVERIFY.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Opened read-write because a write-only open would truncate the content just written; false if
// either the open or the time change fails.
bool setModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

// A file written anew (the cache replaces a file whole) is another inode.
ino_t inodeOf(const QString& path) {
    // 0 stands for a failed stat, and callers check against it.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class DecodedPictureCacheTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entryFollowsTheFile_data();
    void entryFollowsTheFile();
    void missingSourceHasNoEntry();
    void takeMarksTheEntryUsed();
    void pruneDropsTheLeastRecentlyUsed();
    void changedPhotoIsDecodedAgain();
    void unreadablePhotoSaysWhy();

private:
    QTemporaryDir m_dir;
    QString m_red, m_blue;
};

void DecodedPictureCacheTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_red = generateMedia(m_dir.path(), "red.png", {.colour = Qt::red});
    m_blue = generateMedia(m_dir.path(), "blue.png", {.colour = Qt::blue});
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
}

// Size and modification time decide whether the cached entry still fits: a rewrite with the same
// bytes and time keeps it, while a later time or a different size gives a new one.
void DecodedPictureCacheTest::entryFollowsTheFile_data() {
    QTest::addColumn<QByteArray>("newContent");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<bool>("sameEntry");
    QTest::newRow("unchanged") << QByteArray("photo") << 0 << true;
    QTest::newRow("same size, rewritten later") << QByteArray("PHOTO") << 5 << false;
    QTest::newRow("other size, same time") << QByteArray("longer photo") << 0 << false;
}

void DecodedPictureCacheTest::entryFollowsTheFile() {
    QFETCH(QByteArray, newContent);
    QFETCH(int, secondsLater);
    QFETCH(bool, sameEntry);
    QTemporaryDir folder;
    const DecodedPictureCache cache(folder.path() + "/cache");
    const QString photo = folder.path() + "/photo.heic";
    // A minute in the past, so both this time and the one five seconds later lie before now.
    const QDateTime taken = QDateTime::currentDateTime().addSecs(-60);
    QVERIFY(writeFile(photo, "photo") && setModified(photo, taken));
    QString failure;
    const QString before = cache.entryFor(photo, failure);
    QVERIFY(before.startsWith(cache.folder() + '/'));
    QVERIFY(QFileInfo(cache.folder()).isDir());
    // Writing moves the modification time, so it is set back to the row's time, leaving only the
    // row's own change.
    QVERIFY(writeFile(photo, newContent) && setModified(photo, taken.addSecs(secondsLater)));
    QCOMPARE(cache.entryFor(photo, failure) == before, sameEntry);
    QVERIFY(failure.isEmpty());
    // Another photo, unchanged, has its own.
    const QString other = folder.path() + "/other.heic";
    QVERIFY(writeFile(other, "photo") && setModified(other, taken));
    QVERIFY(cache.entryFor(other, failure) != before);
}

void DecodedPictureCacheTest::missingSourceHasNoEntry() {
    QTemporaryDir folder;
    const DecodedPictureCache cache(folder.path());
    QString failure;
    // A missing photo gives an empty entry and a failure text naming the cause.
    QVERIFY(cache.entryFor(folder.path() + "/gone.heic", failure).isEmpty());
    QCOMPARE(failure, QStringLiteral("No such file or directory"));
}

void DecodedPictureCacheTest::takeMarksTheEntryUsed() {
    QTemporaryDir folder;
    const DecodedPictureCache cache(folder.path());
    const QString entry = folder.path() + "/entry.jpg";
    // take on an entry that does not exist returns false.
    QVERIFY(!cache.take(entry));
    QVERIFY(writeFile(entry, "decoded"));
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-30);
    QVERIFY(setModified(entry, longAgo));
    QVERIFY(cache.take(entry));
    // take moves the modification time to about now, so that time serves as the entry's last use
    // when pruning.
    QVERIFY(QFileInfo(entry).lastModified() > longAgo.addDays(29));
}

void DecodedPictureCacheTest::pruneDropsTheLeastRecentlyUsed() {
    QTemporaryDir folder;
    // A limit of 3000 bytes, room for three of the 1000-byte entries.
    const DecodedPictureCache cache(folder.path(), 3000);
    // Used an hour apart, the first longest ago; each 1000 bytes.
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    QStringList entries;
    for (int i = 0; i < 5; ++i) {
        entries << folder.path() + QStringLiteral("/%1.jpg").arg(i);
        QVERIFY(writeFile(entries.last(), QByteArray(1000, 'x')));
        QVERIFY(setModified(entries.last(), start.addSecs(3600 * i)));
    }
    QVERIFY(writeFile(folder.path() + "/notes.txt", QByteArray(5000, 'x')));
    // The entry just made is kept even when it was used longest ago; of the rest, the newest
    // that fit the limit with it.
    cache.prune(entries[0]);
    // Entry 0 is kept as the one just made; 3 and 4 are the newest and fill the rest of the 3000
    // bytes, so 1 and 2 go. The 5000 bytes of notes.txt are not counted, or no other entry could
    // fit.
    QCOMPARE(QDir(folder.path()).entryList({"*.jpg"}, QDir::Files, QDir::Name),
             (QStringList{"0.jpg", "3.jpg", "4.jpg"}));
    // Files that are no entries are not the cache's.
    QVERIFY(QFileInfo::exists(folder.path() + "/notes.txt"));
    // Entries already total exactly 3000 bytes, so pruning again with 4 as the new entry removes
    // nothing.
    cache.prune(entries[4]);
    QCOMPARE(QDir(folder.path()).entryList({"*.jpg"}, QDir::Files, QDir::Name),
             (QStringList{"0.jpg", "3.jpg", "4.jpg"}));
}

void DecodedPictureCacheTest::changedPhotoIsDecodedAgain() {
    QTemporaryDir folder;
    const QString photo = encodeHeic(m_red, folder.path(), "photo.heic");
    QVERIFY(!photo.isEmpty());
    PictureStandIns standIns(DecodedPictureCache(folder.path() + "/cache"));
    QSignalSpy ready(&standIns, &PictureStandIns::ready);
    const auto standInOf = [&] {
        standIns.request(photo);
        // Never at once: the asker goes on before it hears.
        if (!ready.isEmpty())
            return QString();
        if (!ready.wait(60000) || ready.last().at(0) != photo)
            return QString();
        // takeLast empties the spy again, so the next call's check for an at-once signal starts
        // from nothing.
        return ready.takeLast().at(1).toString();
    };
    const auto colourOf = [](const QString& standIn) {
        const QImage image(standIn);
        // A file that cannot be loaded gives an invalid colour instead of a pixel.
        return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
    };
    const QString first = standInOf();
    QVERIFY(!first.isEmpty());
    QVERIFY(colourOf(first).red() > 200 && colourOf(first).blue() < 60);
    // Kept to show below that a second request reuses the file rather than writing it again.
    const ino_t made = inodeOf(first);
    QVERIFY(made != 0);
    // Unchanged: the same copy, not decoded again.
    QCOMPARE(standInOf(), first);
    QCOMPARE(inodeOf(first), made);

    // The same path now holds a blue photo, so its size and time no longer match the red one's
    // entry.
    QVERIFY(QFile::remove(photo));
    QVERIFY(!encodeHeic(m_blue, folder.path(), "photo.heic").isEmpty());
    const QString second = standInOf();
    QVERIFY(!second.isEmpty() && second != first);
    QVERIFY(colourOf(second).blue() > 200 && colourOf(second).red() < 60);
}

void DecodedPictureCacheTest::unreadablePhotoSaysWhy() {
    QTemporaryDir folder;
    const QString note = folder.path() + "/note.heic";
    QVERIFY(writeFile(note, "This is a note, not a photo.\n"));
    PictureStandIns standIns(DecodedPictureCache(folder.path() + "/cache"));
    QSignalSpy ready(&standIns, &PictureStandIns::ready);
    standIns.request(note);
    // A failed decode still answers through ready, with the photo's path first.
    QVERIFY(ready.wait(60000));
    QCOMPARE(ready.last().at(0).toString(), note);
    QVERIFY(ready.last().at(1).toString().isEmpty());
    QVERIFY(!ready.last().at(2).toString().isEmpty());
    // No entry is left behind for a photo that failed; QDir also lists nothing if the cache folder
    // was never made.
    QCOMPARE(QDir(folder.path() + "/cache").entryList(QDir::Files), QStringList());
}

QTEST_MAIN(DecodedPictureCacheTest)
#include "decoded_picture_cache_test.moc"
