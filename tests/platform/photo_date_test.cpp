// When a photo was taken: the EXIF DateTimeOriginal of a JPEG, else the file's own time, whatever
// the header holds; nothing for a file that is not there.
#include "GeneratedMedia.h"
#include "platform/PhotoDate.h"

#include <QtEndian>
#include <QtTest>

namespace {

// The modification time every written file is given; a row that expects it shows the EXIF date was
// not used.
const QDateTime kFileTime(QDate(2020, 1, 2), QTime(3, 4, 5));
// The time that the date text in the rows spells out, so only a reader that took the date from
// EXIF can return it.
const QDateTime kTaken(QDate(2026, 7, 14), QTime(18, 3, 0));

QByteArray littleEndian16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A JPEG's EXIF segment whose EXIF folder holds one text entry, as a camera writes it: the
// first folder points at the EXIF folder, which points at the text after it, or at `offset`.
QByteArray exifSegment(quint16 tag, const QByteArray& text, std::optional<quint32> offset = {}) {
    // Offsets count from the start of the TIFF block: 8 header bytes, the first folder's 2-byte
    // count, one 12-byte entry and a 4-byte next-folder offset put the EXIF folder at 26, and the
    // same sum puts its text at 44.
    const quint32 exifFolder = 8 + 2 + 12 + 4;
    const quint32 textAt = exifFolder + 2 + 12 + 4;
    QByteArray tiff = QByteArray("II*\0", 4) + littleEndian32(8);
    tiff += littleEndian16(1) + littleEndian16(0x8769) + littleEndian16(4) + littleEndian32(1) +
            littleEndian32(exifFolder) + littleEndian32(0);
    // The text is stored with its closing zero, and the entry's count includes it: 20 for the
    // 19-character date.
    const QByteArray value = text + '\0';
    tiff += littleEndian16(1) + littleEndian16(tag) + littleEndian16(2) +
            littleEndian32(value.size()) + littleEndian32(offset.value_or(textAt)) +
            littleEndian32(0);
    tiff += value;
    QByteArray segment("\xFF\xE1", 2);
    // The big-endian length counts its own 2 bytes and the 6 marker bytes besides the TIFF block:
    // for a date, 64 + 8 = 72.
    segment += char((tiff.size() + 8) >> 8);
    segment += char((tiff.size() + 8) & 0xFF);
    return segment + QByteArray("Exif\0\0", 6) + tiff;
}

// The JPEG with the segment put in right after its start marker.
QByteArray withSegment(const QByteArray& jpeg, const QByteArray& segment) {
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

class PhotoDateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_media.isValid());
        QFile jpeg(generateMedia(m_media.path(), "plain.jpg"));
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        m_jpeg = jpeg.readAll();
        QVERIFY(m_jpeg.startsWith("\xFF\xD8"));
        // The generated JPEG must carry no EXIF of its own, or the "no EXIF" row would prove
        // nothing.
        QVERIFY(!m_jpeg.contains("Exif"));
        QFile png(generateMedia(m_media.path(), "plain.png"));
        QVERIFY(png.open(QIODevice::ReadOnly));
        m_png = png.readAll();
    }

    void takenDateOrFileTime_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QDateTime>("expected");
        const QByteArray date = "2026:07:14 18:03:00";
        const QByteArray taken = withSegment(m_jpeg, exifSegment(0x9003, date));
        QTest::newRow("taken date") << taken << kTaken;
        QTest::newRow("no EXIF") << m_jpeg << kFileTime;
        QTest::newRow("picture of another format") << m_png << kFileTime;
        QTest::newRow("only the digitised date")
            << withSegment(m_jpeg, exifSegment(0x9004, date)) << kFileTime;
        QTest::newRow("camera without a clock")
            << withSegment(m_jpeg, exifSegment(0x9003, "    :  :     :  :  ")) << kFileTime;
        // 0xFFF0 points far past the 64-byte TIFF block, so the reader has to check the offset
        // before following it.
        QTest::newRow("date out of its segment")
            << withSegment(m_jpeg, exifSegment(0x9003, date, 0xFFF0)) << kFileTime;
        // 40 bytes keep the 2 start bytes, 4 segment-header bytes, 6 marker bytes and 28 TIFF
        // bytes, so the cut falls 2 bytes into the EXIF folder, before its entry.
        QTest::newRow("cut in its EXIF segment") << taken.left(40) << kFileTime;
        QTest::newRow("not a picture") << QByteArray("plain text, named .jpg") << kFileTime;
        QTest::newRow("empty") << QByteArray() << kFileTime;
    }
    void takenDateOrFileTime() {
        QFETCH(QByteArray, contents);
        QFETCH(QDateTime, expected);
        QFile file(QDir(m_media.path()).filePath("photo.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
        // Flushed before the time is set, so that no buffered write after it moves the
        // modification time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(kFileTime, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(PhotoTakenAt(file.fileName()), expected);
    }

    void missingFileHasNoDate() {
        QVERIFY(!PhotoTakenAt(QDir(m_media.path()).filePath("gone.jpg")).isValid());
    }

private:
    QTemporaryDir m_media;
    QByteArray m_jpeg;
    QByteArray m_png;
};

QTEST_MAIN(PhotoDateTest)
#include "photo_date_test.moc"
