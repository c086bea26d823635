// Password checks run on a worker thread and count wrong passwords in a row: after the third,
// each next try waits 1, 2, 4 ... up to 30 s, on a clock the test moves.
#include "ScriptedClock.h"
#include "platform/PasswordChecks.h"
#include "platform/PasswordHash.h"

#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct Checks {
    std::shared_ptr<ScriptedClock> clock = std::make_shared<ScriptedClock>();
    PasswordChecks checks{clock};
    QObject receiver;

    // Checks `typed` against no password set (an empty entry matches); true once answered.
    bool answer(const QString& typed) {
        bool answered = false;
        checks.check(QString(), typed, &receiver,
                     [&](bool, std::exception_ptr) { answered = true; });
        return QTest::qWaitFor([&] { return answered; });
    }
};

} // namespace

class PasswordChecksTest : public QObject {
    Q_OBJECT
private slots:
    void waitsGrowAfterTheThirdWrongPassword_data() {
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("2 wrong") << 2 << 0;
        QTest::newRow("3 wrong") << 3 << 1000;
        QTest::newRow("4 wrong") << 4 << 2000;
        QTest::newRow("5 wrong") << 5 << 4000;
        QTest::newRow("7 wrong") << 7 << 16000;
        QTest::newRow("8 wrong") << 8 << 30000;
        QTest::newRow("40 wrong") << 40 << 30000;
    }
    void waitsGrowAfterTheThirdWrongPassword() {
        QFETCH(int, wrong);
        QFETCH(int, waitMs);
        Checks fx;
        for (int k = 0; k < wrong; ++k) {
            QVERIFY(fx.answer(QStringLiteral("wrong")));
            // Each try is made once its wait is over: the wait counts from the last answer.
            if (k + 1 < wrong)
                fx.clock->advance(30s);
        }
        QCOMPARE(fx.checks.waitBeforeNextTry().count(), waitMs);
        fx.clock->advance(std::chrono::milliseconds(std::max(0, waitMs - 1)));
        QCOMPARE(fx.checks.waitBeforeNextTry().count(), waitMs == 0 ? 0 : 1);
        fx.clock->advance(1ms);
        QCOMPARE(fx.checks.waitBeforeNextTry().count(), 0);
    }

    void theRightPasswordStartsTheCountAgain() {
        Checks fx;
        for (int k = 0; k < 5; ++k)
            QVERIFY(fx.answer(QStringLiteral("wrong")));
        QVERIFY(fx.checks.waitBeforeNextTry() > 0ms);
        QVERIFY(fx.answer(QString()));
        QCOMPARE(fx.checks.waitBeforeNextTry().count(), 0);
        for (int k = 0; k < 3; ++k)
            QVERIFY(fx.answer(QStringLiteral("wrong")));
        QCOMPARE(fx.checks.waitBeforeNextTry().count(), 1000);
    }

    // A dialog closed while its password is checked is told nothing, but the try counts.
    void theAnswerForAReceiverThatIsGoneIsDropped() {
        Checks fx;
        QVERIFY(fx.answer(QStringLiteral("wrong")));
        QVERIFY(fx.answer(QStringLiteral("wrong")));
        bool told = false;
        auto* closed = new QObject;
        fx.checks.check(password::hash(QStringLiteral("pw"), password::Cost::least()), QStringLiteral("wrong"), closed,
                        [&](bool, std::exception_ptr) { told = true; });
        delete closed;
        QTRY_VERIFY(fx.checks.waitBeforeNextTry() > 0ms);
        QVERIFY(!told);
    }

    void goingWhileAPasswordIsCheckedWaitsForTheCheck() {
        bool told = false;
        QObject receiver;
        auto checks = std::make_unique<PasswordChecks>();
        checks->check(password::hash(QStringLiteral("pw"), password::Cost::least()), QStringLiteral("pw"), &receiver,
                      [&](bool, std::exception_ptr) { told = true; });
        checks.reset();
        QTest::qWait(0);
        QVERIFY(!told);
    }
};

QTEST_MAIN(PasswordChecksTest)
#include "password_checks_test.moc"
