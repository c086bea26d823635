// Guessing the password of a locked show in the program itself: three wrong passwords are
// free, and after them each next try waits 1, 2, 4 ... s. Enter is pressed again and again, as
// someone impatient would; the dialog takes it only once the wait is over, and then shows
// "Invalid Password." (which Enter closes) or ends the show.
#include "GeneratedMedia.h"
#include "LockedProgram.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QElapsedTimer>
#include <QtTest>

class PasswordGuessingTest : public QObject {
    Q_OBJECT
private slots:
    void eachTryAfterTheThirdWrongOneWaitsLonger();
};

void PasswordGuessingTest::eachTryAfterTheThirdWrongOneWaitsLonger() {
    QTemporaryDir media;
    QVERIFY(media.isValid());
    const QString clip =
        generateMedia(media.path(), QStringLiteral("a.mp4"), {.seconds = 30, .audio = false});
    QVERIFY(!clip.isEmpty());
    TempSettings settings;
    SaveLockedShow(settings, {clip}, 2, true);
    RunningProgram running(settings.programEnvironment());
    QVERIFY(running.start({"--start"}));

    const struct {
        const char* typed;
        int waitMs; // counted from the last wrong answer
    } tries[] = {{"wrong", 0},    {"wrong", 0},    {"wrong", 0}, {"wrong", 1000},
                 {"wrong", 2000}, {"wrong", 4000}, {"pw", 8000}};
    QElapsedTimer clock;
    clock.start();
    // When the test began to press Enter for the last try: no later than its answer.
    qint64 lastTry = 0;
    for (const auto& attempt : tries) {
        QVERIFY2(ClickShowForPassword(2), "no password was asked for");
        QVERIFY(xdotool({"type", attempt.typed}));
        const qint64 thisTry = clock.elapsed();
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         xdotool({"key", "Return"});
                         return !AnyWindowNamed(kPasswordDialogTitle);
                     },
                     60000),
                 "the dialog never took the password");
        // Load only makes this longer.
        const qint64 taken = clock.elapsed() - lastTry;
        QVERIFY2(taken >= attempt.waitMs,
                 qPrintable(QStringLiteral("\"%1\" was taken %2 ms after the last wrong one")
                                .arg(attempt.typed)
                                .arg(taken)));
        lastTry = thisTry;
    }
    QVERIFY2(QTest::qWaitFor([] { return !AnyWindowNamed(PlayerWindowTitle(2)); }, 30000),
             "the right password did not end the show");
    running.process().terminate();
    QVERIFY(endsWithin(running.process(), 30000));
    QCOMPARE(running.process().exitCode(), 0);
}

QTEST_MAIN(PasswordGuessingTest)
#include "password_guessing_xvfb_test.moc"
