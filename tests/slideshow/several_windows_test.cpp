// The several-windows mode: the windows Start Slideshow opens and tiles, and how each then
// advances by itself. Runs on a 1920 x 1080 screen at 96 dots per inch.
#include "ShowFixture.h"
#include "platform/ErrorReport.h"
#include "platform/Twips.h"
#include "player/SizeablePlayerWindow.h"

#include <QLabel>
#include <QTemporaryFile>
#include <QtTest>

namespace {

// Sets the options that Start Slideshow reads for the several-windows mode (mode 3), gives the
// window count as text, as its box holds it, and starts the show, so the windows and their players
// exist once this returns.
void startWindows(ShowFixture& show, int windows, bool looping) {
    show.options.setMode(3);
    show.options.windowCountBox = QString::number(windows);
    show.options.loopTicked = looping;
    show.start();
}

// The fixture hands back the player's window under a base type; the cast reaches the sizeable
// window's own members, such as its twips width and instruction label.
SizeablePlayerWindow& windowOf(ScriptedPlayer& player) {
    return *static_cast<SizeablePlayerWindow*>(ShowFixture::windowOf(player));
}

// Lets the item open, then plays it to its end.
bool finishItem(ScriptedPlayer& player) {
    // qWaitFor's default timeout applies, so an item that never reaches Playing yields false and
    // is not ended; once playing, playToEnd drives the player to its end, which is what makes the
    // window advance.
    if (!QTest::qWaitFor([&] { return player.playState() == PlayStatePlaying; }))
        return false;
    player.playToEnd();
    return true;
}

} // namespace

class SeveralWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void tilesSixWindowsARow();
    void advancesInOrderAcrossWindowsSharingTheCurrentItem();
    void advancesAtRandomWithoutTouchingTheCurrentItem();
    void withoutLoopingEachWindowClosesAfterItsItem();
    void stoppedItemAdvancesOnlyWithThePlayLength_data();
    void stoppedItemAdvancesOnlyWithThePlayLength();
    void cutTimerCutsAtThePlayDuration();
    void randomStartMovesBothStopPositions();
    void brokenFileIsPassedOver();
    void unreadablePlayLengthIsReportedAtEachAssignment_data();
    void unreadablePlayLengthIsReportedAtEachAssignment();
};

// At 96 dots per inch a pixel is 15 twips, so 28800 is the 1920-pixel width. Windows 0 to 5 sit
// side by side at x = 5200 × k on the top row, and the seventh starts a second row at y 4200, the
// window height. For k = 3 that is x 15600 twips, or 1040 pixels.
void SeveralWindowsTest::tilesSixWindowsARow() {
    QCOMPARE(twips::screenWidth(), 28800);
    ShowFixture show(ShowFixture::numbered(7));
    show.options.muteTicked = true;
    startWindows(show, 7, false);
    QCOMPARE(show.players.size(), 7);
    for (int k = 0; k < 7; ++k) {
        ScriptedPlayer& player = *show.players[k];
        SizeablePlayerWindow& window = windowOf(player);
        const QPoint place = k < 6 ? QPoint(5200 * k, 0) : QPoint(0, 4200);
        QCOMPARE(window.frameGeometry(),
                 QRect(twips::toPixels(place.x()), twips::toPixels(place.y()),
                       twips::toPixels(5200), twips::toPixels(4200)));
        QCOMPARE(window.twipsWidth(), 5200);
        QCOMPARE(window.windowTitle(), "Now playing " + ShowFixture::numbered(7)[k]);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
        // The window's fit on resize has given the player the new size.
        QCOMPARE(player.size(), QSize(twips::toPixels(5200), twips::toPixels(4200 - 750)));
        QCOMPARE(window.instructionLabel->width(), twips::toPixels(5200));
        // The settings each window gives its player, in the order it gives them; volume 0 and mute
        // 1 come from the ticked mute box.
        QCOMPARE(player.calls,
                 (QStringList{"URL=" + ShowFixture::numbered(7)[k], "pictureDuration=5",
                              "stretchToFit=1", "windowlessVideo=1", "volume=0", "mute=1"}));
    }
    // All seven items were handed out in order, so the position stands after the last.
    QCOMPARE(show.inOrderPosition(), 7);
}

// Five items over two looping windows. a opens 1 and b opens 2; then each finish in turn gives the
// next item, so a gets 3, b gets 4, a gets 5, and b wraps to 1. The shared position and current
// file follow the last item handed out.
void SeveralWindowsTest::advancesInOrderAcrossWindowsSharingTheCurrentItem() {
    ShowFixture show(ShowFixture::numbered(5));
    startWindows(show, 2, true);
    ScriptedPlayer& a = *show.players[0];
    ScriptedPlayer& b = *show.players[1];
    QCOMPARE(show.opened, ShowFixture::numbered(2));
    // A stop request, as a third window closed meanwhile makes, does not hold them back.
    show.showOf(a).state()->stopRequested = true;
    for (ScriptedPlayer* player : {&a, &b, &a, &b})
        QVERIFY(finishItem(*player));
    QCOMPARE(show.opened, ShowFixture::numbered(5) + ShowFixture::numbered(1));
    QCOMPARE(a.urls(), (QStringList{"/m/1.mp4", "/m/3.mp4", "/m/5.mp4"}));
    QCOMPARE(b.urls(), (QStringList{"/m/2.mp4", "/m/4.mp4", "/m/1.mp4"}));
    QCOMPARE(show.inOrderPosition(), 1);
    QCOMPARE(show.state().currentFile, "/m/1.mp4");
    QCOMPARE(windowOf(b).windowTitle(), "Now playing /m/1.mp4");
    QCOMPARE(windowOf(a).windowTitle(), "Now playing /m/5.mp4");
    // Each advance closes the item that ended before it gives the next one.
    QCOMPARE(a.calls.count("close"), 2);
}

// In random mode the in-order position starts at 0 and is never moved. Setting it through the
// returned reference to 42 shows that picks do not read or write it.
void SeveralWindowsTest::advancesAtRandomWithoutTouchingTheCurrentItem() {
    ShowFixture show(ShowFixture::numbered(3));
    show.options.order = ScriptedShowOptions::Order::Random;
    startWindows(show, 2, true);
    QCOMPARE(show.inOrderPosition(), 0);
    // Random picks leave the in-order position alone, wherever it stands.
    show.inOrderPosition() = 42;
    for (int item = 0; item < 30; ++item)
        QVERIFY(finishItem(*show.players[item % 2]));
    // Two openings at start plus one for each of the 30 finishes; the set comparison checks that
    // only listed files were opened, each at least once.
    QCOMPARE(show.opened.size(), 32);
    const QStringList list = ShowFixture::numbered(3);
    QCOMPARE(QSet<QString>(show.opened.begin(), show.opened.end()),
             QSet<QString>(list.begin(), list.end()));
    QCOMPARE(show.inOrderPosition(), 42);
}

// Without looping, each window plays one item and unloads, and the first to go asks the show to
// stop. The QPointer goes null only once the window is deleted, which the last check waits for.
void SeveralWindowsTest::withoutLoopingEachWindowClosesAfterItsItem() {
    ShowFixture show(ShowFixture::numbered(3));
    startWindows(show, 3, false);
    QCOMPARE(show.loadedWindows("Form4").size(), 3);
    QPointer<SizeablePlayerWindow> first = &windowOf(*show.players[0]);
    QVERIFY(finishItem(*show.players[0]));
    QVERIFY(!first || !first->isLoaded());
    QVERIFY(show.state().stopRequested);
    QCOMPARE(show.loadedWindows("Form4").size(), 2);
    QVERIFY(finishItem(*show.players[1]));
    QVERIFY(finishItem(*show.players[2]));
    QVERIFY(show.loadedWindows("Form4").isEmpty());
    QCOMPARE(show.opened, ShowFixture::numbered(3));
    QTRY_VERIFY(!first);
}

// Two rows for one case: whether a stop from the transport bar counts as the play length's cut.
void SeveralWindowsTest::stoppedItemAdvancesOnlyWithThePlayLength_data() {
    QTest::addColumn<bool>("playLength");
    QTest::newRow("play length ticked") << true;
    QTest::newRow("play length off") << false;
}

void SeveralWindowsTest::stoppedItemAdvancesOnlyWithThePlayLength() {
    QFETCH(bool, playLength);
    ShowFixture show(ShowFixture::numbered(3));
    show.options.setPlayLength(playLength);
    startWindows(show, 1, true);
    ScriptedPlayer& player = *show.players[0];
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    player.stop(); // as the stop button of the transport bar does
    // With play length ticked, the stop advances to the second item; without it, nothing past the
    // first is opened.
    QCOMPARE(show.opened, ShowFixture::numbered(playLength ? 2 : 1));
}

// A play length of 3 s sets the stop position to 3 and starts a one-second cut timer. The ticks
// are driven by hand: at 2.5 s nothing is cut, and at 3.0 s the cut opens the second item.
void SeveralWindowsTest::cutTimerCutsAtThePlayDuration() {
    ShowFixture show(ShowFixture::numbered(3));
    show.options.setPlayLength(true);
    show.options.playLengthBox = "3";
    startWindows(show, 1, true);
    ScriptedPlayer& player = *show.players[0];
    const QTimer& cutTimer = show.cutTimerOf(player);
    QCOMPARE(show.stopPositionOf(player), 3);
    QVERIFY(cutTimer.isActive());
    QCOMPARE(cutTimer.interval(), 1000);
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    player.advance(2.5);
    show.showOf(player).cutTick(windowOf(player));
    QCOMPARE(show.opened, ShowFixture::numbered(1));
    player.advance(0.5);
    show.showOf(player).cutTick(windowOf(player));
    QCOMPARE(show.opened, ShowFixture::numbered(2));
    // The next item is cut the same way.
    QCOMPARE(show.stopPositionOf(player), 3);
    QVERIFY(cutTimer.isActive());
}

// The huge default duration leaves room for any random start. stopAtSeconds is still 10 right
// after the stop and moves only once the second item plays: its start is a whole second of at
// least 1, so the stop becomes start + 10, in the show's state and in the window alike.
void SeveralWindowsTest::randomStartMovesBothStopPositions() {
    ShowFixture show(ShowFixture::numbered(2));
    show.options.randomStartTicked = true;
    show.options.setPlayLength(true);
    show.options.playLengthBox = "10";
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 1e9; };
    startWindows(show, 1, true);
    ScriptedPlayer& player = *show.players[0];
    player.stop(); // the first item's cut; the window's advance starts the second
    QCOMPARE(show.state().stopAtSeconds, 10);
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    const double start = player.currentPosition();
    QVERIFY(start >= 1 && start == std::floor(start));
    QCOMPARE(show.state().stopAtSeconds, int(start) + 10);
    QCOMPARE(show.stopPositionOf(player), int(start) + 10);
    QVERIFY(show.cutTimerOf(player).isActive());
}

// The failing list makes the player reject that URL. The show then goes on to c by itself, with no
// message box.
void SeveralWindowsTest::brokenFileIsPassedOver() {
    const QStringList list = {"/m/a.mp4", "/m/broken.mp4", "/m/c.mp4"};
    ShowFixture show(list);
    show.script = [](ScriptedPlayer& player) { player.failing << "/m/broken.mp4"; };
    startWindows(show, 1, true);
    QVERIFY(finishItem(*show.players[0]));
    QTRY_COMPARE(show.opened, list);
    QVERIFY(show.dialogs.boxes.isEmpty());
}

// Random start adds two reports to the two that whole items give.
void SeveralWindowsTest::unreadablePlayLengthIsReportedAtEachAssignment_data() {
    QTest::addColumn<bool>("randomStart");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("whole items") << false << QList<int>{112, 114};
    QTest::newRow("random start") << true << QList<int>{112, 114, 124, 126};
}

// "ten" cannot be read as a number, so each assignment from the play-length box reports a type
// mismatch from the window's play-state handler. The item still advances, as the two openings
// show.
void SeveralWindowsTest::unreadablePlayLengthIsReportedAtEachAssignment() {
    QFETCH(bool, randomStart);
    QFETCH(QList<int>, lines);
    ShowFixture show(ShowFixture::numbered(2));
    show.options.setPlayLength(true);
    show.options.randomStartTicked = randomStart;
    show.options.playLengthBox = "ten";
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 1e9; };
    startWindows(show, 1, true);
    // Boxes raised while the show starts are dropped, so that only those of the advance are
    // compared.
    show.dialogs.boxes.clear(); // those of Start Slideshow itself
    ScriptedPlayer& player = *show.players[0];
    player.stop();
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    QStringList expected;
    for (int line : lines)
        expected << ErrorReport::message("Type mismatch",
                                         "Form4.WindowsMediaPlayer1_PlayStateChange", line);
    QCOMPARE(show.dialogs.boxTexts(), expected);
    QCOMPARE(show.opened, ShowFixture::numbered(2));
}

// The offscreen platform takes its screens from a file named on its command line.
int main(int argc, char** argv) {
    QTemporaryFile screens;
    if (!screens.open())
        return 1;
    screens.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920,
                      "height": 1080, "logicalDpi": 96, "dpr": 1}]})");
    screens.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    QApplication app(argc, argv);
    SeveralWindowsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "several_windows_test.moc"
