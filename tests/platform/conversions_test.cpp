/*
 * Checks the conv helpers: which text counts as a number, rounding and range checks for 16- and
 * 32-bit integers, and booleans read from text. Bad input throws Failure, whose description names
 * the kind of fault, "Overflow" or "Type mismatch".
 */
#include "platform/Conversions.h"
#include "platform/Failure.h"

#include <QtTest>

class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    // Blanks around a number are allowed, and a thousands comma or a D exponent still count as
    // numeric, while empty, blank or sign-only text does not.
    void numericTest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("integer") << "10" << true;
        QTest::newRow("blanks around") << "  42  " << true;
        QTest::newRow("signed decimal") << "-3.5" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "7." << true;
        QTest::newRow("thousands") << "1,000" << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("D exponent") << "2D2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("number then letter") << "10a" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("sign only") << "-" << false;
    }
    void numericTest() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(conv::isNumeric(text), numeric);
    }

    void int16Conversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("failure");
        QTest::newRow("plain") << "4" << 4 << "";
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QTest::newRow("half to even down") << "2.5" << 2 << "";
        QTest::newRow("half to even up") << "3.5" << 4 << "";
        QTest::newRow("negative half") << "-2.5" << -2 << "";
        QTest::newRow("largest") << "32767" << 32767 << "";
        QTest::newRow("smallest") << "-32768" << -32768 << "";
        // 32767.5 rounds to the even 32768, one past the 16-bit top, so it overflows even though
        // the text starts inside the range.
        QTest::newRow("rounds past the top") << "32767.5" << 0 << "Overflow";
        QTest::newRow("too large") << "40000" << 0 << "Overflow";
        QTest::newRow("empty") << "" << 0 << "Type mismatch";
        QTest::newRow("letters") << "abc" << 0 << "Type mismatch";
    }
    void int16Conversion() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, failure);
        // If the call returns, the row must expect no failure; if it throws, the description must
        // match the row's, so an unexpected throw fails against the empty text.
        try {
            const int converted = conv::toInt16(text);
            QVERIFY2(failure.isEmpty(), "the conversion should have failed");
            QCOMPARE(converted, value);
        } catch (const Failure& error) {
            QCOMPARE(error.description(), failure);
        }
    }

    void int32AcceptsWhatInt16Refuses() {
        QCOMPARE(conv::toInt32(QStringLiteral("40000")), 40000);
        // 46.5 lies halfway between two integers, so the even 46 wins over 47.
        QCOMPARE(conv::roundToInt32(46.5), 46);
        // Three billion lies beyond the 32-bit range, so even toInt32 throws.
        QVERIFY_THROWS_EXCEPTION(Failure, conv::toInt32(QStringLiteral("3000000000")));
    }

    void booleans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false any case") << "fALSE" << false;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("zero") << "0" << false;
        // Any nonzero number, here -1, reads as true, and boolText writes back True or False
        // whatever form the input had.
        QTest::newRow("minus one") << "-1" << true;
    }
    void booleans() {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(conv::toBool(text), value);
        QCOMPARE(conv::boolText(value), value ? QStringLiteral("True") : QStringLiteral("False"));
    }

    void booleanFromTextThatIsNeitherFails() {
        QVERIFY_THROWS_EXCEPTION(Failure, conv::toBool(QStringLiteral("yes")));
        // A null string throws like any other text that is neither a number nor True or False.
        QVERIFY_THROWS_EXCEPTION(Failure, conv::toBool(QString()));
    }
};

QTEST_GUILESS_MAIN(ConversionsTest)
#include "conversions_test.moc"
