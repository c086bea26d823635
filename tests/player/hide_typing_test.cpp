/*
 * Feeds HideTyping one character at a time and checks on which key, if any, feed reports that
 * "hide" is complete, case-insensitively; the table fixes which out-of-turn keys reset the
 * progress and which are passed over. The second slot reads the public step and typing fields
 * directly after each key.
 */
#include "player/HideTyping.h"

#include <QtTest>

class HideTypingTest : public QObject {
    Q_OBJECT
private slots:
    void wordCompletesOnlyInTurn_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hidesAtKey"); // 1-based position of the completing key, 0 for none
        QTest::newRow("hide") << "hide" << 4;
        QTest::newRow("upper case") << "HIDE" << 4;
        QTest::newRow("mixed case") << "hIdE" << 4;
        // The second h is out of turn, so this word never completes.
        QTest::newRow("second h cancels") << "hhide" << 0;
        QTest::newRow("then hide again works") << "hhidehide" << 9;
        // After "hi" the early e leaves the progress at two letters, so d and then e still finish
        // the word on key 5.
        QTest::newRow("e out of turn waits") << "hiede" << 5;
        QTest::newRow("other key resets") << "hixde" << 0;
        QTest::newRow("d out of turn resets") << "hdide" << 0;
    }
    void wordCompletesOnlyInTurn() {
        QFETCH(QString, typed);
        QFETCH(int, hidesAtKey);
        HideTyping typing;
        int completedAt = 0;
        for (int i = 0; i < typed.size(); ++i) {
            // completedAt keeps the last completing key, so "hhidehide" gives 9 and not 0.
            if (typing.feed(typed[i]))
                completedAt = i + 1;
        }
        QCOMPARE(completedAt, hidesAtKey);
    }

    void stateFollowsTheLetters() {
        HideTyping typing;
        typing.feed(u'h');
        typing.feed(u'i');
        // step counts the letters matched so far: h and i make 2.
        QCOMPARE(typing.step, std::int16_t(2));
        QVERIFY(typing.typing);
        typing.feed(u'z');
        QCOMPARE(typing.step, std::int16_t(0));
        QVERIFY(!typing.typing);
        QVERIFY(HideTyping::isHideLetter(u'E'));
        QVERIFY(!HideTyping::isHideLetter(u'z'));
    }
};

QTEST_GUILESS_MAIN(HideTypingTest)
#include "hide_typing_test.moc"
