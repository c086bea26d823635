// Start Slideshow in the single-window modes, and the checks it makes in every mode.
#include "MainWindowFixture.h"
#include "ShowFixture.h"
#include "app/MainWindow.h"
#include "medialist/MediaListController.h"
#include "platform/ApplicationTitle.h"
#include "platform/ControlValues.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

namespace {

// Its paths are already in sorted order, so a test can compare sorted(played) with it directly to
// check that a random show played each item once.
const QStringList kThree = {"/m/a.mp4", "/m/b.mp4", "/m/c.mp4"};

// What the player was asked since it was given its current item.
QStringList callsForItem(const ScriptedPlayer& player) {
    // lastIndexOf with a regular expression matches whole entries, so the slice starts at the
    // newest "URL=" call and includes it. This is why the expected set-up list in roadOfOneShow
    // begins with "URL=" and the path.
    return player.calls.mid(player.calls.lastIndexOf(QRegularExpression("URL=.*")));
}

// Takes its list by value and sorts that copy, so the caller's play record keeps the order the
// show used.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// A show, in order, that a stop request ends while its second item plays. It leaves its state
// behind on the controller, and the fixture ready for the next show.
std::shared_ptr<const ShowState> runEarlierShow(ShowFixture& show) {
    // Forces in-order play so that the stop always lands on the list's second item, leaving the
    // in-order position at 2. The caller's order is put back after the show.
    const ScriptedShowOptions::Order order = show.options.order;
    show.options.order = ScriptedShowOptions::Order::InOrder;
    int started = 0;
    // The first start is played to its end. The second asks for a stop instead, so that item is
    // never finished and the controller keeps a state with stopRequested set.
    show.onPlay = [&](ScriptedPlayer& player) {
        if (++started == 2)
            show.controller->requestStop();
        else
            player.playToEnd();
    };
    // The options, onPlay and the record of opened items are reset whatever start returns. A
    // failed start gives nullptr, which the callers' QVERIFY rejects.
    const bool over = show.start();
    show.options.order = order;
    show.onPlay = {};
    show.opened.clear();
    return over ? show.controller->lastShowState() : nullptr;
}

} // namespace

class SlideshowStartTest : public QObject {
    Q_OBJECT
private slots:
    void roadOfOneShow();
    void playsTheListInTheOrderOfTheOptions_data();
    void playsTheListInTheOrderOfTheOptions();
    void stopRequestEndsALoopingShowAndTheNextStartsCleared_data();
    void stopRequestEndsALoopingShowAndTheNextStartsCleared();
    void checksBeforeAShow_data();
    void checksBeforeAShow();
    void startDuringAShowBringsItsWindowToTheFront();
    void loopingShowEndsWhenNothingIsLeftToPlay_data();
    void loopingShowEndsWhenNothingIsLeftToPlay();
    void brokenFileIsPassedOver_data();
    void brokenFileIsPassedOver();
    void closingTheFullscreenWindowEndsTheShow();
    void itemThatCannotBeGivenIsNotWaitedFor_data();
    void itemThatCannotBeGivenIsNotWaitedFor();
    void closingTheMainWindowDuringAShow_data();
    void closingTheMainWindowDuringAShow();
    void screenSaverIsHeldOffWhileAShowRuns_data();
    void screenSaverIsHeldOffWhileAShowRuns();
};

// Observations are gathered inside onPlay and checked only after start returns. A QVERIFY inside
// the lambda would return from the lambda alone and leave the show running.
void SlideshowStartTest::roadOfOneShow() {
    // Fullscreen, random order, play once, each item cut after 10 of its 30 seconds.
    ShowFixture show(kThree);
    // An earlier show ended by a stop request: this one starts with a state of its own.
    const std::shared_ptr<const ShowState> earlier = runEarlierShow(show);
    QVERIFY(earlier);
    QVERIFY(earlier->stopRequested);
    // Taken after the earlier show so the final count can prove that this show added exactly one
    // player window.
    const qsizetype earlierPlayers = show.players.size();
    show.options.setMode(1);
    show.options.order = ScriptedShowOptions::Order::Random;
    show.options.setPlayLength(true);
    show.options.playLengthBox = "10";
    // Each item lasts 30 seconds, which is longer than the 10-second play length. The cut timer,
    // not the item's own end, must therefore stop it.
    show.script = [](ScriptedPlayer& player) { player.defaultDuration = 30; };

    struct Item {
        QString path;
        bool stopCleared, shown, fullscreen, black, playerFills, timerOn;
        QStringList setUp;
        int stopAt;
        bool playsOnBeforeTheStop, stoppedAtTheStop, timerOffAfter;
    };
    QList<Item> items;
    show.onPlay = [&](ScriptedPlayer& player) {
        PlayerWindow* window = ShowFixture::windowOf(player);
        Item item;
        item.path = player.URL();
        // The earlier show left stopRequested true, so this value is only true if the new show
        // started from a cleared state.
        item.stopCleared = !show.state().stopRequested;
        item.shown = window->isVisible() && window->objectName() == "Form2";
        item.fullscreen = window->isFullScreen();
        item.black = window->palette().color(QPalette::Window) == Qt::black;
        // Under the instruction line, down to the window's bottom edge and no further.
        item.playerFills = player.width() == window->width() &&
                           player.geometry().bottom() == window->rect().bottom();
        item.setUp = callsForItem(player);
        item.stopAt = show.state().stopAtSeconds;
        Show& playing = show.showOf(player);
        // Each item is driven by hand: advance moves the player's clock and cutTick runs the
        // show's check once.
        const QTimer& cutTimer = show.cutTimerOf(player);
        item.timerOn = cutTimer.isActive();
        // At 9.5 seconds the item is still under the 10-second length and must keep playing. After
        // another 0.5 seconds it reaches 10 and must be stopped, with the timer off.
        player.advance(9.5);
        playing.cutTick(*window);
        item.playsOnBeforeTheStop = player.playState() == PlayStatePlaying;
        player.advance(0.5);
        playing.cutTick(*window);
        item.stoppedAtTheStop = player.playState() == PlayStateStopped;
        item.timerOffAfter = !cutTimer.isActive();
        items << item;
        if (!item.stoppedAtTheStop)
            player.closeMedia(); // so that a timer that failed to cut cannot hold the show
    };
    // Returns once every item has been cut, because non-looping random play ends after one pass
    // over the three items.
    QVERIFY(show.start());

    // Compares the pointers, not the contents: the show must hold a fresh ShowState object, not
    // the earlier one reused.
    QVERIFY(show.controller->lastShowState() != earlier);
    QCOMPARE(items.size(), 3);
    QStringList played;
    for (const Item& item : items) {
        played << item.path;
        QVERIFY(item.stopCleared);
        QVERIFY(item.shown);
        QVERIFY(item.fullscreen);
        QVERIFY(item.black);
        QVERIFY(item.playerFills);
        QCOMPARE(item.setUp,
                 (QStringList{"URL=" + item.path, "pictureDuration=10", "stretchToFit=1",
                              "windowlessVideo=1", "mute=0", "volume=100", "uiMode=none"}));
        QCOMPARE(item.stopAt, 10);
        QVERIFY(item.timerOn);
        QVERIFY(item.playsOnBeforeTheStop);
        QVERIFY(item.stoppedAtTheStop);
        QVERIFY(item.timerOffAfter);
    }
    QCOMPARE(sorted(played), kThree);
    QCOMPARE(show.players.size(), earlierPlayers + 1); // one window for the whole show
    // The fullscreen window is unloaded once the show is over, and no message box was raised on
    // the way.
    QVERIFY(show.loadedWindows("Form2").isEmpty());
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void SlideshowStartTest::playsTheListInTheOrderOfTheOptions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("looping");
    // Two modes times four order and loop combinations give eight rows.
    for (int mode : {1, 2}) {
        const char* name = mode == 1 ? "fullscreen" : "sizeable";
        QTest::addRow("%s, random, once", name) << mode << true << false;
        QTest::addRow("%s, in order, once", name) << mode << false << false;
        QTest::addRow("%s, in order, looping", name) << mode << false << true;
        QTest::addRow("%s, random, looping", name) << mode << true << true;
    }
}

void SlideshowStartTest::playsTheListInTheOrderOfTheOptions() {
    QFETCH(int, mode);
    QFETCH(bool, random);
    QFETCH(bool, looping);
    const QStringList five = {"/m/1.mp4", "/m/2.mp4", "/m/3.mp4", "/m/4.mp4", "/m/5.mp4"};
    ShowFixture show(five);
    show.options.setMode(mode);
    // An earlier show left the in-order position at 2; this one's own picks do not go on from
    // there.
    QVERIFY(runEarlierShow(show));
    // Checked before this show's options are set, so each row starts from the same position of 2.
    QCOMPARE(show.inOrderPosition(), 2);
    using Order = ScriptedShowOptions::Order;
    show.options.order = random ? Order::Random : Order::InOrder;
    show.options.loopTicked = looping;
    int started = 0;
    QList<int> currentItems;
    // The position is read as each item starts, before it is played to its end. The 12th start
    // stops the show, which matters only when looping, since a single pass has just five starts.
    show.onPlay = [&](ScriptedPlayer& player) {
        currentItems << show.inOrderPosition();
        if (++started == 12)
            show.controller->requestStop(); // ends a looping show
        else
            player.playToEnd();
    };
    QVERIFY(show.start());

    if (!looping) {
        QCOMPARE(show.opened.size(), 5);
        if (random)
            QCOMPARE(sorted(show.opened), five);
        else
            QCOMPARE(show.opened, five);
    } else {
        QCOMPARE(show.opened.size(), 12);
        // Twelve starts in order over five items are two full passes followed by the first two
        // items again.
        if (!random)
            QCOMPARE(show.opened, five + five + five.mid(0, 2));
        for (const QString& path : show.opened)
            QVERIFY(five.contains(path));
    }
    // Random order leaves the in-order position where the earlier show left it.
    if (random)
        QVERIFY(
            std::all_of(currentItems.begin(), currentItems.end(), [](int i) { return i == 2; }));
    else
        QCOMPARE(currentItems.last(), looping ? 2 : 5);
    QVERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());
}

void SlideshowStartTest::stopRequestEndsALoopingShowAndTheNextStartsCleared_data() {
    ShowFixture::addModeRows(2);
}

void SlideshowStartTest::stopRequestEndsALoopingShowAndTheNextStartsCleared() {
    QFETCH(int, mode);
    ShowFixture show(kThree);
    show.options.setMode(mode);
    show.options.loopTicked = true;
    // A stop requested while the second item plays ends the show with that item.
    show.onPlay = [&](ScriptedPlayer& player) {
        // opened already holds the second item when its onPlay runs, so a size of 2 means the
        // second item is starting.
        if (show.opened.size() == 2)
            show.controller->requestStop();
        else
            player.playToEnd();
    };
    QVERIFY(show.start());
    QCOMPARE(show.opened, kThree.mid(0, 2));
    QVERIFY(show.state().stopRequested);
    QVERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());

    // The next show plays from its own first item, its stop request cleared.
    show.opened.clear();
    // Looping is turned off so the second show ends by itself after one pass. Any stopRequested
    // still left over would show up in the record below.
    show.options.loopTicked = false;
    QList<bool> stopRequested;
    show.onPlay = [&](ScriptedPlayer& player) {
        stopRequested << show.state().stopRequested;
        player.playToEnd();
    };
    QVERIFY(show.start());
    QCOMPARE(show.opened, kThree);
    QCOMPARE(stopRequested, QList<bool>(3, false));
}

void SlideshowStartTest::checksBeforeAShow_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("opened");
    // The count text is appended exactly as typed, untrimmed, as the " 3 " row shows.
    const QString fewer = "Total number of videos in the list must be greater than ";
    const QStringList none;
    auto error = [](const QString& description) {
        return ErrorReport::message(description, "Form1.PushButton2_Click", 100);
    };
    for (int mode : {1, 2, 3})
        QTest::addRow("empty play list, mode %d", mode)
            << mode << 0 << "4" << QStringList{"No files added."} << 0;
    QTest::newRow("three windows, two items") << 3 << 2 << "3" << QStringList{fewer + "3"} << 0;
    QTest::newRow("count as typed") << 3 << 2 << " 3 " << QStringList{fewer + " 3 "} << 0;
    QTest::newRow("three windows, three items") << 3 << 3 << "3" << none << 3;
    // A count of zero or a negative count passes with no box, yet nothing is opened.
    QTest::newRow("no windows") << 3 << 2 << "0" << none << 0;
    QTest::newRow("negative count") << 3 << 2 << "-2" << none << 0;
    // A count that is not a number gives two boxes in every mode: an error report first, then the
    // too-few message with the typed text.
    for (int mode : {1, 2, 3})
        QTest::addRow("count not a number, mode %d", mode)
            << mode << 2 << "abc" << QStringList{error("Type mismatch"), fewer + "abc"} << 0;
    QTest::newRow("count out of range")
        << 1 << 2 << "40000" << QStringList{error("Overflow"), fewer + "40000"} << 0;
}

// start returns true even when the checks refuse the show, so the refusal is judged by the boxes
// shown and the items opened.
void SlideshowStartTest::checksBeforeAShow() {
    QFETCH(int, mode);
    QFETCH(int, items);
    QFETCH(QString, windows);
    QFETCH(QStringList, boxes);
    QFETCH(int, opened);
    ShowFixture show(kThree.mid(0, items));
    show.options.setMode(mode);
    show.options.windowCountBox = windows;
    QVERIFY(show.start());
    QCOMPARE(show.dialogs.boxTexts(), boxes);
    for (const ScriptedDialogs::Box& box : show.dialogs.boxes) {
        QCOMPARE(box.buttons, MessageButtons::Ok);
        // Boxes carry the application title as caption, except those whose text contains the
        // checked name.
        if (!box.text.contains("Kestrelwing"))
            QCOMPARE(box.caption, ApplicationTitle());
    }
    QCOMPARE(show.opened.size(), opened);
    // Player windows for the several-windows mode are counted as still loaded after start, one per
    // opened item. The single-window modes leave none.
    QCOMPARE(show.loadedWindows("Form4").size(), mode == 3 ? opened : 0);
    QVERIFY(show.loadedWindows("Form2").isEmpty());
}

void SlideshowStartTest::startDuringAShowBringsItsWindowToTheFront() {
    ShowFixture show(kThree.mid(0, 2));
    show.options.setMode(2);
    bool frontAfterSecondClick = false;
    show.onPlay = [&](ScriptedPlayer& player) {
        PlayerWindow* window = ShowFixture::windowOf(player);
        // Only the first item triggers the second click, so the show's window must come back in
        // front of an owner that was just made active.
        if (show.opened.size() == 1) {
            show.owner.show();
            show.owner.activateWindow();
            QTRY_VERIFY(show.owner.isActiveWindow());
            // The second click must not start another show: the show still opens only two items
            // and keeps one player.
            show.controller->startSlideshow(); // the second click, which returns at once
            QTRY_VERIFY(window->isActiveWindow());
            frontAfterSecondClick = true;
        }
        player.playToEnd();
    };
    QVERIFY(show.start());
    QVERIFY(frontAfterSecondClick);
    QCOMPARE(show.opened, kThree.mid(0, 2));
    QCOMPARE(show.players.size(), 1);
}

void SlideshowStartTest::loopingShowEndsWhenNothingIsLeftToPlay_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("emptyTheList");
    for (int mode : {1, 2}) {
        QTest::addRow("play list emptied, mode %d", mode) << mode << true;
        QTest::addRow("several windows chosen, mode %d", mode) << mode << false;
    }
}

void SlideshowStartTest::loopingShowEndsWhenNothingIsLeftToPlay() {
    QFETCH(int, mode);
    QFETCH(bool, emptyTheList);
    ShowFixture show(kThree);
    show.options.setMode(mode);
    show.options.loopTicked = true;
    // Either change, made while the first item plays, leaves the looping show nothing to play
    // next. It then ends after that item without raising a box.
    show.onPlay = [&](ScriptedPlayer& player) {
        if (emptyTheList)
            show.playList.clear();
        else
            show.options.setMode(3);
        player.playToEnd();
    };
    QVERIFY(show.start());
    QCOMPARE(show.opened, kThree.mid(0, 1));
    QVERIFY(show.dialogs.boxes.isEmpty());
    QVERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());
}

void SlideshowStartTest::brokenFileIsPassedOver_data() {
    ShowFixture::addModeRows(2);
}

void SlideshowStartTest::brokenFileIsPassedOver() {
    QFETCH(int, mode);
    const QStringList list = {"/m/a.mp4", "/m/broken.mp4", "/m/c.mp4"};
    ShowFixture show(list);
    show.options.setMode(mode);
    // endsByItself makes each item finish without onPlay, and the broken item's failure ends the
    // random-start wait. The broken item still appears in opened and raises no box.
    show.options.randomStartTicked = true; // the wait for playing ends on the failure too
    show.script = [](ScriptedPlayer& player) {
        player.failing << "/m/broken.mp4";
        player.endsByItself = true;
    };
    QVERIFY(show.start());
    QCOMPARE(show.opened, list);
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void SlideshowStartTest::closingTheFullscreenWindowEndsTheShow() {
    ShowFixture show(kThree);
    show.options.setMode(1);
    show.options.loopTicked = true;
    // The window is closed at once, before the item ends, so even a looping show stops after one
    // item.
    show.onPlay = [](ScriptedPlayer& player) { ShowFixture::windowOf(player)->close(); };
    QVERIFY(show.start());
    QCOMPARE(show.opened, kThree.mid(0, 1));
    QVERIFY(show.loadedWindows("Form2").isEmpty());
}

void SlideshowStartTest::itemThatCannotBeGivenIsNotWaitedFor_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("looping");
    QTest::addColumn<QList<int>>("lines");
    // With neither order option chosen no position is picked, and reading the play list fails.
    QTest::newRow("fullscreen, once") << 1 << false << QList<int>{148, 150, 148, 150};
    QTest::newRow("fullscreen, looping") << 1 << true << QList<int>{148, 150};
    QTest::newRow("sizeable, once") << 2 << false << QList<int>{186, 188, 190, 186, 188, 190};
    QTest::newRow("sizeable, looping") << 2 << true << QList<int>{186, 188, 190};
}

void SlideshowStartTest::itemThatCannotBeGivenIsNotWaitedFor() {
    QFETCH(int, mode);
    QFETCH(bool, looping);
    QFETCH(QList<int>, lines);
    ShowFixture show(kThree.mid(0, 2));
    show.options.setMode(mode);
    // With Order::None the show opens nothing. Each attempt raises an error report instead, and
    // the show ends rather than waiting for an item.
    show.options.order = ScriptedShowOptions::Order::None;
    show.options.loopTicked = looping;
    QVERIFY(show.start());
    QStringList expected;
    for (int line : lines)
        expected << ErrorReport::message("Index out of bounds", "Form1.PushButton2_Click", line);
    QCOMPARE(show.dialogs.boxTexts(), expected);
    QVERIFY(show.opened.isEmpty());
    QVERIFY(show.loadedWindows(ShowFixture::windowName(mode)).isEmpty());
}

void SlideshowStartTest::closingTheMainWindowDuringAShow_data() {
    ShowFixture::addModeRows(3);
}

void SlideshowStartTest::closingTheMainWindowDuringAShow() {
    // The main window's own close, over the show its Start button began.
    QFETCH(int, mode);
    QStringList opened;
    bool closed = false;
    MainWindowFixture fx; // goes first, with the players that write to the two above
    fx.createPlayer = [&](QWidget* parent) {
        auto* player = new ScriptedPlayer(parent);
        // The player is the connection's context, so the connection goes away when the player is
        // destroyed. Transitioning marks the item being opened.
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [&, player](int state) {
            if (state == PlayStateTransitioning)
                opened << player->URL();
            // Closed once the show has done its own work on the first item that plays.
            if (state == PlayStatePlaying)
                QTimer::singleShot(0, fx.form.get(), [&] {
                    if (!closed)
                        closed = fx.form->close();
                });
        });
        return player;
    };
    MainWindow& form = fx.load();
    form.fileList->addItems(kThree);
    form.mediaLists().rebuildPlayList();
    SetOptionValue(mode == 1   ? form.fullscreenModeOption
                   : mode == 2 ? form.sizeableModeOption
                               : form.severalWindowsModeOption,
                   true);
    SetOptionValue(form.inOrderOption, true);
    SetCheckValue(form.loopCheck, 1);
    SetCheckValue(form.randomStartCheck, 0);
    SetCheckValue(form.playLengthCheck, 0);
    // Two windows are asked for, so the several-windows mode opens two items before the close.
    form.windowCountEdit->setText("2");
    form.startButton->click();
    QTRY_VERIFY(closed);
    // The close stores the play list joined with semicolons. It also leaves a stop request and no
    // loaded windows.
    QCOMPARE(fx.stored("Videos"), kThree.join(';'));
    QVERIFY(form.slideshow().lastShowState()->stopRequested);
    QVERIFY(form.slideshow().loadedWindows().isEmpty());
    // The show may still be running just after the close, so its end is waited for.
    QTRY_VERIFY(!form.slideshow().isShowRunning());
    QCOMPARE(opened.size(), mode == 3 ? 2 : 1);
}

void SlideshowStartTest::screenSaverIsHeldOffWhileAShowRuns_data() {
    ShowFixture::addModeRows(3);
}

void SlideshowStartTest::screenSaverIsHeldOffWhileAShowRuns() {
    QFETCH(int, mode);
    ShowFixture show(kThree);
    show.options.setMode(mode);
    // With two windows asked for, the several-windows mode plays two of the three items. The
    // single-window modes play all three in turn.
    show.options.windowCountBox = QStringLiteral("2");
    int played = 0;
    bool heldWhilePlaying = true;
    show.onPlay = [&](ScriptedPlayer& player) {
        ++played;
        // Checked at each start, so any item that played without the hold turns the flag false for
        // good.
        heldWhilePlaying = heldWhilePlaying && show.screenSaver.held;
        player.playToEnd();
    };
    QVERIFY(!show.screenSaver.held);
    QVERIFY(show.start());
    // The windows of the several-windows mode close one by one after their items; the hold is
    // given back once the last has gone.
    QVERIFY(QTest::qWaitFor(
        [&] { return !show.controller->isShowRunning() && !show.screenSaver.held; }, 30000));
    QCOMPARE(played, mode == 3 ? 2 : 3);
    QVERIFY(heldWhilePlaying);
    // Exactly one hold was taken for the whole show, not one per item or window.
    QCOMPARE(show.screenSaver.holds, 1);
}

QTEST_MAIN(SlideshowStartTest)
#include "slideshow_start_test.moc"
