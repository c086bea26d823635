/*
 * Checks the list codec and title shortening. join turns rows into one stored text with semicolons
 * between them. PieceReader reads that text back one row at a time. Rows that hold a semicolon or
 * percent signs must survive the round trip intact. The title rows check that a name is cut at
 * blanks until it fits.
 */
#include "platform/ApplicationTitle.h"
#include "medialist/ListCodec.h"

#include <QtTest>

namespace {

// Drains a reader into a list, testing atEnd before each next, so empty text still gives one empty
// row.
QStringList pieces(const QString& stored) {
    QStringList read;
    for (listcodec::PieceReader reader(stored); !reader.atEnd();)
        read << reader.next();
    return read;
}

} // namespace

class ListCodecTest : public QObject {
    Q_OBJECT
private slots:
    void plainListsAreStoredJoinedWithSemicolons() {
        QCOMPARE(listcodec::join({"/v/a.mp4", "/v/b.mkv"}), QStringLiteral("/v/a.mp4;/v/b.mkv"));
        QCOMPARE(listcodec::join({}), QString());
    }

    void storedListsAreReadPieceByPiece_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        // Each separator ends one row and starts another, so n separators read back as n+1 rows,
        // empty ones included.
        QTest::newRow("empty piece between") << "/a;;/b" << QStringList{"/a", "", "/b"};
        QTest::newRow("empty text") << "" << QStringList{""};
        QTest::newRow("separator at the end") << "/a;" << QStringList{"/a", ""};
        QTest::newRow("separator at the start") << ";/a" << QStringList{"", "/a"};
        QTest::newRow("one row") << "/a" << QStringList{"/a"};
    }
    void storedListsAreReadPieceByPiece() {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QCOMPARE(pieces(stored), rows);
    }

    void rowsWithSeparatorsComeBackWhole() {
        const QStringList rows = {"/v/rock;roll.mp4", "/v/100%.mp4", "/v/odd%3B.mp4", "/v/x.mp4"};
        const QString stored = listcodec::join(rows);
        // Only the three joining separators stay bare, so the semicolon and percent forms inside
        // rows must be stored escaped and read back unchanged.
        QCOMPARE(stored.count(QLatin1Char(';')), 3);
        QCOMPARE(pieces(stored), rows);
    }

    void titleIsCutAtBlanksUntilShortEnough_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("no blank") << "Kestrelview"
                                  << "Kestrelview";
        QTest::newRow("cut once even when short") << "Kestrel View"
                                                  << "Kestrel";
        // The 52-character name is cut at its last blank to 45, then 41, then 32 characters, and
        // stops there because 32 is at most 40.
        QTest::newRow("cut until 40") << "Kestrelview Slideshow Player For Pictures And Videos"
                                      << "Kestrelview Slideshow Player For";
        // Cutting once leaves a 46-character word with no blank, still over 40, so the whole
        // 48-character name is kept.
        QTest::newRow("long word without blank keeps the whole name")
            << "Kestrelviewslideshowplayerforpicturesandvideos X"
            << "Kestrelviewslideshowplayerforpicturesandvideos X";
    }
    void titleIsCutAtBlanksUntilShortEnough() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(ShortenedTitle(name), title);
    }
};

QTEST_GUILESS_MAIN(ListCodecTest)
#include "list_codec_test.moc"
