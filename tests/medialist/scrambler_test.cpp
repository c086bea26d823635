/*
 * Checks ScrambleText and UnscrambleText with the key kKey. Each character's code gets the code of
 * the matching key character added, and the key repeats along the text. A sum above 255 loses 255,
 * so codes stay between 1 and 255. Unscrambling subtracts and adds 255 back when the result falls
 * below 1, so every code from 1 to 255 comes back unchanged.
 */
#include "medialist/Scrambler.h"

#include <QtTest>

namespace {
const QString kKey = QStringLiteral("velmorta");

// Builds a string from raw character codes, so each expected result can be written as a sum.
QString codes(std::initializer_list<int> values) {
    QString text;
    for (int value : values)
        text += QChar(value);
    return text;
}
} // namespace

class ScramblerTest : public QObject {
    Q_OBJECT
private slots:
    void everyCodeComesBack() {
        QString text;
        for (int code = 1; code <= 255; ++code)
            text += QChar(code);
        const QString scrambled = ScrambleText(text, kKey);
        QCOMPARE(scrambled.size(), text.size());
        QVERIFY(scrambled != text);
        for (const QChar c : scrambled)
            QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);
        QCOMPARE(UnscrambleText(scrambled, kKey), text);
    }

    void scramble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("plain sum") << "A" << codes({65 + 118});
        // 137 + 118 is exactly 255, which is kept rather than wrapped to 0.
        QTest::newRow("sum of exactly 255 stays") << codes({137}) << codes({255});
        QTest::newRow("past 255 wraps") << codes({200}) << codes({200 + 118 - 255});
        QTest::newRow("highest code wraps") << codes({255}) << codes({255 + 118 - 255});
        // The key has eight characters, so the ninth and tenth a take the first two key codes, 118
        // and 101, again.
        QTest::newRow("key is used cyclically")
            << "aaaaaaaaaa"
            << codes({97 + 118, 97 + 101, 97 + 108, 97 + 109, 97 + 111, 97 + 114, 97 + 116, 97 + 97,
                      97 + 118, 97 + 101});
        // The euro sign does not fit in one byte, so it scrambles as 63, the code of ?, giving 63
        // + 118 = 181.
        QTest::newRow("beyond one byte counts as ?") << "\u20ac" << codes({63 + 118});
        QTest::newRow("empty") << ""
                               << "";
    }
    void scramble() {
        QFETCH(QString, text);
        QFETCH(QString, scrambled);
        QCOMPARE(ScrambleText(text, kKey), scrambled);
    }

    void unscrambleWrapsBelowOne() {
        // 63 - 118 is -55, which is below 1, so 255 is added back, giving 200.
        QCOMPARE(UnscrambleText(codes({63}), kKey), codes({63 - 118 + 255}));
        QCOMPARE(UnscrambleText(codes({119}), kKey), codes({1}));
    }
};

QTEST_MAIN(ScramblerTest)
#include "scrambler_test.moc"
