// The program itself, under openbox: a sizeable show in random order that plays the list once
// ends when entries are taken out of the file list while it runs, fewer than the items already
// played being left, and the program goes on answering.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QtTest>

namespace {

// The caption of the show's window, or nothing once no show window is on screen.
QString playingNow() {
    const QStringList captions =
        xdotool({"search", "--onlyvisible", "--name", "^Now playing ", "getwindowname", "%@"})
            .value_or(QStringList());
    return captions.value(0);
}

// The entries of the file list as the program last stored them.
int listedVideos(const TempSettings& settings) {
    const QString file = settings.readRaw();
    const qsizetype start = file.indexOf(QStringLiteral("\nVideos="));
    if (start < 0)
        return 0;
    const qsizetype end = file.indexOf('\n', start + 1);
    return int(file.mid(start, end - start).count(QStringLiteral(".mp4")));
}

} // namespace

class PlayOrderProgramTest : public QObject {
    Q_OBJECT
private slots:
    void playOnceEndsWhenTheListShrinksBelowThePlayed();
};

void PlayOrderProgramTest::playOnceEndsWhenTheListShrinksBelowThePlayed() {
    QTemporaryDir media;
    QVERIFY(media.isValid());
    constexpr int kClips = 5;
    QStringList clips;
    for (int k = 1; k <= kClips; ++k) {
        // Long enough for the list to be edited while the third one plays.
        clips << generateMedia(media.path(), QStringLiteral("clip%1.mp4").arg(k), {.seconds = 6});
        QVERIFY(!clips.last().isEmpty());
    }
    WindowManager windowManager;
    QVERIFY(windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=False\nOption2=True\nOption3=False\n"
                                     "Option4=True\nOption5=False\nInfinite%20Loop=0\n"
                                     "Password%20Mouse%20Move=0\n")
                          .arg(clips.join(';')));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    // Every caption the show's window takes, looked at each time the test waits.
    QSet<QString> played;
    const auto stillPlaying = [&played] {
        const QString caption = playingNow();
        if (!caption.isEmpty())
            played.insert(caption);
        return !caption.isEmpty();
    };
    QVERIFY2(QTest::qWaitFor([&] { return stillPlaying() && played.size() >= 3; }, 60000),
             "the show did not come to its third item");

    // Two items have played: the first entry of the file list goes, four times over, which
    // leaves one. A double-click removes the entry under the pointer; a key would go to the show's
    // window whenever an item starting meanwhile brought it to the front.
    for (int left = kClips - 1; left >= 1; --left) {
        // No --sync: the pointer rests there already after the first time, and xdotool would
        // wait for a move.
        QVERIFY(xdotool({"mousemove", "--window", program.mainWindow(), "60", "66", "click",
                         "--repeat", "2", "--delay", "50", "1"}));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         stillPlaying();
                         return listedVideos(settings) == left;
                     },
                     20000),
                 qPrintable(QStringLiteral("the file list did not come down to %1").arg(left)));
    }
    QVERIFY2(QTest::qWaitFor([&] { return !stillPlaying(); }, 60000), "the show did not end");
    QVERIFY2(played.size() < kClips, "the show played the entries taken out");
    QCOMPARE(program.process().state(), QProcess::Running);

    // The program still answers: a new show plays what is left.
    QVERIFY(program.clickStartSlideshow());
    QVERIFY2(QTest::qWaitFor([] { return !playingNow().isEmpty(); }, 60000), "no new show started");
    QCOMPARE(playingNow(), QStringLiteral("Now playing ") + clips.last());
}

QTEST_MAIN(PlayOrderProgramTest)
#include "play_order_xvfb_test.moc"
