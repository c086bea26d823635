// The program itself, under openbox: a wall of four windows over six short clips, in random
// order, looping, with "Shuffle without repeats" ticked in the settings file, never shows one
// clip in two windows at once, as the windows' captions tell over a minute.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

constexpr int kWindows = 4;
constexpr int kWatchMs = 60000;

// The captions of the wall's windows, read by one xdotool run.
QStringList captions() {
    return xdotool({"search", "--onlyvisible", "--name", "^Now playing ", "getwindowname", "%@"})
        .value_or(QStringList());
}

QStringList repeated(const QStringList& names) {
    QStringList twice;
    for (const QString& name : names)
        if (names.count(name) > 1 && !twice.contains(name))
            twice << name;
    return twice;
}

} // namespace

class ShuffleWallProgramTest : public QObject {
    Q_OBJECT
private slots:
    void noClipIsOnTwoWindowsAtOnce();
};

void ShuffleWallProgramTest::noClipIsOnTwoWindowsAtOnce() {
    QTemporaryDir media;
    QVERIFY(media.isValid());
    QStringList clips;
    for (int k = 1; k <= 6; ++k) {
        clips << generateMedia(media.path(), QStringLiteral("clip%1.mp4").arg(k),
                               {.seconds = 1.0, .audio = false});
        QVERIFY(!clips.last().isEmpty());
    }
    WindowManager windowManager;
    QVERIFY(windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=%1\nOption1=False\nOption2=False\nOption3=True\n"
                                     "Option4=True\nOption5=False\nInfinite%20Loop=1\n"
                                     "Number%20Of%20Videos=%2\nCheck2=1\n"
                                     "Shuffle%20Without%20Repeats=1\n")
                          .arg(clips.join(';'))
                          .arg(kWindows));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    QVERIFY2(waitForWindowsNamed(QStringLiteral("^Now playing "),
                                 [](const QStringList& found) { return found.size() == kWindows; }),
             "the wall did not open");

    // A caption that changes between two reads of one run can pair an old caption with a new
    // one; a clip on two windows stays so for the two reads in a row that count.
    QStringList twiceBefore;
    QStringList twiceTwice;
    QSet<QString> seen;
    int wholeReads = 0;
    qint64 lastWholeReadMs = 0;
    QElapsedTimer watching;
    watching.start();
    waitForWindowsNamed(
        QStringLiteral("^Now playing "),
        [&](const QStringList& windows) {
            const QStringList names = captions();
            if (windows.size() != kWindows || names.size() != kWindows)
                return false;
            ++wholeReads;
            lastWholeReadMs = watching.elapsed();
            seen.unite(QSet<QString>(names.begin(), names.end()));
            const QStringList twice = repeated(names);
            for (const QString& name : twice)
                if (twiceBefore.contains(name))
                    twiceTwice << name;
            twiceBefore = twice;
            return !twiceTwice.isEmpty() || lastWholeReadMs >= kWatchMs;
        },
        kWatchMs + 30000);
    QVERIFY2(twiceTwice.isEmpty(),
             qPrintable("on two windows at once: " + twiceTwice.join(QLatin1Char(' '))));
    QVERIFY2(lastWholeReadMs >= kWatchMs, "the wall closed before the minute was over");
    // The wall went on advancing meanwhile, through every clip.
    QVERIFY2(wholeReads >= 20, qPrintable(QString::number(wholeReads)));
    QCOMPARE(seen.size(), clips.size());
    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 30000));
}

QTEST_MAIN(ShuffleWallProgramTest)
#include "shuffle_wall_xvfb_test.moc"
