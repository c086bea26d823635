/*
 * Checks the ini functions that write and read settings files against Qt's own QSettings INI
 * format. Helpers turn a settings map into file text and back, once through ini and once through
 * QSettings on a temporary file. Each test can then require byte-identical writing, and that
 * either reader reads what the other wrote. Hand-written files check how ini::read treats notes,
 * blanks, bad bytes and line ends.
 */
#include "platform/IniFormat.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray writtenByUs(const QSettings::SettingsMap& map) {
    QMap<QString, QByteArray> lines;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QStringView key(it.key());
        // Keys have the form "section/name", and the name is the text after the first slash; for a
        // key without a slash indexOf gives -1, so the whole key is kept.
        lines.insert(it.key(), ini::settingLine(key.sliced(key.indexOf(u'/') + 1),
                                                it.value().toString()));
    }
    return ini::fileText(lines);
}

QSettings::SettingsMap readByUs(const QByteArray& text) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    ini::read(buffer, map);
    return map;
}

QByteArray writtenByQt(const QSettings::SettingsMap& map) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("qt.ini"));
    {
        QSettings writer(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            writer.setValue(it.key(), it.value());
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Through a file Qt has never seen: it does not read again a file it wrote itself.
QSettings::SettingsMap readByQt(const QByteArray& text) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ours.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {{QStringLiteral("<not written>"), true}};
    file.close();
    QSettings reader(path, QSettings::IniFormat);
    QSettings::SettingsMap map;
    for (const QString& key : reader.allKeys())
        map.insert(key, reader.value(key));
    // A format error is added as a key too, so a file Qt only partly understands fails the
    // comparison.
    if (reader.status() != QSettings::NoError)
        map.insert(QStringLiteral("<format error>"), true);
    return map;
}

QString withNul(const QString& before, const QString& after) {
    // Joined with QChar instead of one literal, where \0 followed by 12 would read as the octal
    // escape \012.
    return before + QChar(QChar::Null) + after;
}

} // namespace

class IniFormatTest : public QObject {
    Q_OBJECT
private slots:
    void eachValueReadsBackThroughBothReaders_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString valueKey = QStringLiteral("Kestrelview/Value");
        QTest::newRow("path") << valueKey << QStringLiteral("/home/me/Videos/clip 1.mp4");
        // %3B and the empty item between ;; must stay in the text, neither decoded nor split.
        QTest::newRow("list") << valueKey << QStringLiteral("/v/a.mp4;/v/b%3Bc.mp4;;/v/d.mp4");
        // A comma separates list items in Qt's INI format, so this value must still come back as
        // one string.
        QTest::newRow("comma") << valueKey << QStringLiteral("a,b");
        QTest::newRow("equals") << valueKey << QStringLiteral("a=b");
        QTest::newRow("password hash")
            << valueKey << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
        QTest::newRow("quotes") << valueKey << QStringLiteral("say \"hi\"");
        QTest::newRow("backslashes") << valueKey << QStringLiteral("C:\\Videos\\012\\x41");
        // Blanks at either end are trimmed on reading unless the writer protects them.
        QTest::newRow("leading blank") << valueKey << QStringLiteral(" /f/two/");
        QTest::newRow("trailing blank") << valueKey << QStringLiteral("end ");
        QTest::newRow("only blanks") << valueKey << QStringLiteral("   ");
        QTest::newRow("tabs") << valueKey << QStringLiteral("\tx\t");
        QTest::newRow("non-ASCII") << valueKey << QStringLiteral("/Fotos/Ärger/日本/😀.jpg");
        QTest::newRow("named controls") << valueKey << QStringLiteral("\a\b\f\n\r\t\v|");
        // Each control character is followed by a character that could continue its number.
        QTest::newRow("other controls before hex digits")
            << valueKey << QStringLiteral("c\u00011z\u001Fa\u001BF\u0002g");
        QTest::newRow("DEL and C1 controls") << valueKey << QStringLiteral("\x7f\u0085");
        QTest::newRow("NUL") << valueKey << withNul(QStringLiteral("x"), QStringLiteral("12"));
        // A leading @ marks Qt's typed values, so text starting with it, even one shaped like
        // @String(x), must read back as plain text.
        QTest::newRow("leading at") << valueKey << QStringLiteral("@at");
        QTest::newRow("leading at and NUL") << valueKey << withNul(QStringLiteral("@"), QString());
        QTest::newRow("typed-value lookalike") << valueKey << QStringLiteral("@String(x)");
        // These signs have a meaning at the start of a line or value, yet must still read back as
        // text.
        QTest::newRow("leading hash") << valueKey << QStringLiteral("#hash");
        QTest::newRow("leading semicolon") << valueKey << QStringLiteral(";semi");
        QTest::newRow("leading bracket") << valueKey << QStringLiteral("[x]");
        QTest::newRow("empty") << valueKey << QString();
        const QString one = QStringLiteral("1");
        // Key names with blanks, signs, letters beyond ASCII or a further slash must be written
        // and read back unchanged.
        QTest::newRow("key with blanks") << QStringLiteral("Kestrelview/Infinite Loop") << one;
        QTest::newRow("key with signs") << QStringLiteral("Kestrelview/a;b=c%d#[e]") << one;
        QTest::newRow("key beyond ASCII") << QStringLiteral("Kestrelview/Ä€") << one;
        QTest::newRow("key with a slash") << QStringLiteral("Kestrelview/sub/key") << one;
        QTest::newRow("section to escape") << QStringLiteral("Other Part/key") << one;
        // A key without a slash belongs to no section.
        QTest::newRow("outside any section") << QStringLiteral("key") << one;
    }

    // Qt's INI writer wrote every settings file so far; ours writes the same bytes, and each
    // reader reads what the other wrote.
    void eachValueReadsBackThroughBothReaders() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QSettings::SettingsMap map{{key, value}};
        const QByteArray qtText = writtenByQt(map);
        // Our text is compared byte for byte with Qt's, then each reader reads the other writer's
        // text into the same map.
        QCOMPARE(writtenByUs(map), qtText);
        QCOMPARE(readByUs(qtText), map);
        QCOMPARE(readByQt(writtenByUs(map)), map);
    }

    void severalSectionsReadBackThroughBothReaders() {
        const QSettings::SettingsMap map{
            {QStringLiteral("top"), QStringLiteral("1")},
            {QStringLiteral("Kestrelview/Videos"), QStringLiteral("/v/a.mp4;/v/b.mp4")},
            {QStringLiteral("Kestrelview/Option1"), QStringLiteral("True")},
            {QStringLiteral("general/x"), QStringLiteral("2")},
            {QStringLiteral("Other/y"), QStringLiteral(" 3 ")},
        };
        const QByteArray text = writtenByUs(map);
        QCOMPARE(readByUs(text), map);
        QCOMPARE(readByQt(text), map);
    }

    void handWrittenFileReads_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariantMap>("expected");
        const QString videos = QStringLiteral("Kestrelview/Videos");
        QTest::newRow("list joined with semicolons")
            << QByteArray("[Kestrelview]\nVideos=/a/x.mp4;/a/y.mp4\n")
            << QVariantMap{{videos, QStringLiteral("/a/x.mp4;/a/y.mp4")}};
        QTest::newRow("commas stay in the text")
            << QByteArray("[Kestrelview]\nVideos=/a/x.mp4, /a/y.mp4")
            << QVariantMap{{videos, QStringLiteral("/a/x.mp4, /a/y.mp4")}};
        QTest::newRow("notes and lines that are no setting")
            << QByteArray("# note\n; other note\ngarbage\n\xff\n=no key\n[Kestrelview]\n"
                          "  # indented note\nVideos=/a\n")
            << QVariantMap{{videos, QStringLiteral("/a")}};
        // Inside a value, # and ; are kept as text and not read as a note.
        QTest::newRow("hash and semicolon inside a value")
            << QByteArray("[Kestrelview]\nVideos=#1 ;2") << QVariantMap{{videos, "#1 ;2"}};
        QTest::newRow("blanks around key and value")
            << QByteArray("[ Kestrelview ]\n  Slideshow%20Interval =\t 10  \n")
            << QVariantMap{{QStringLiteral("Kestrelview/Slideshow Interval"), "10"}};
        // Blanks inside the quotes are kept and the quotes dropped, while blanks after the closing
        // quote are trimmed.
        QTest::newRow("quoted blanks stay") << QByteArray("[Kestrelview]\nVideos=\" /a/x.mp4 \"  ")
                                            << QVariantMap{{videos, QStringLiteral(" /a/x.mp4 ")}};
        QTest::newRow("byte order mark and CR LF line ends")
            << QByteArray("\xEF\xBB\xBF[Kestrelview]\r\nVideos=/a\r\nOption1=True\r\n")
            << QVariantMap{{videos, "/a"}, {QStringLiteral("Kestrelview/Option1"), "True"}};
        QTest::newRow("keys outside any section")
            << QByteArray("a=1\n[General]\nb=2\n[Kestrelview]\nVideos=/a")
            << QVariantMap{{"a", "1"}, {"b", "2"}, {videos, "/a"}};
        QTest::newRow("header without its bracket")
            << QByteArray("[Kestrelview\nVideos=/a") << QVariantMap{{videos, "/a"}};
        QTest::newRow("stray byte inside a value")
            << QByteArray("[Kestrelview]\nVideos=/a\xff.mp4")
            << QVariantMap{{videos, QStringLiteral("/a\uFFFD.mp4")}};
        QTest::newRow("unknown escape keeps its character")
            << QByteArray("[Kestrelview]\nVideos=\\q") << QVariantMap{{videos, "q"}};
    }

    void handWrittenFileReads() {
        QFETCH(QByteArray, text);
        QFETCH(QVariantMap, expected);
        QCOMPARE(readByUs(text), expected);
    }
};

QTEST_MAIN(IniFormatTest)
#include "ini_format_test.moc"
