// The player windows themselves: load, layout in twips, fit on resize, closing, and the tick of
// a play-length timer.
#include "ShowFixture.h"
#include "platform/Twips.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"
#include "player/PlayLengthTimer.h"

#include <QCursor>
#include <QLabel>
#include <QtTest>

class PlayerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void fullscreenWindowLoadsBorderlessWithThePointerInTheCorner();
    void sizeableWindowLoadsWithItsDesign();
    void fitOnResize_data();
    void fitOnResize();
    void closingTheSizeableWindowRequestsAStop();
    void closingTheFullscreenWindowRequestsNoStop();
    void sizeSetInTwipsReadsBackAsSet();
    void playLengthTimerTick_data();
    void playLengthTimerTick();
};

void PlayerWindowsTest::fullscreenWindowLoadsBorderlessWithThePointerInTheCorner() {
    ShowFixture show({});
    QCursor::setPos(10, 10);
    FullscreenPlayerWindow window(*show.form);
    QCOMPARE(QCursor::pos(), QPoint(twips::screenWidth(), twips::screenHeight()));
    QCOMPARE(window.objectName(), "Form2");
    QCOMPARE(window.windowTitle(), "Slideshow");
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window.player->geometry(), twips::rect(0, 225, 8160, 5685));
    QCOMPARE(window.instructionLabel->geometry(), twips::rect(0, 0, 6315, 225));
    QCOMPARE(window.player->uiMode(), "full");
}

void PlayerWindowsTest::sizeableWindowLoadsWithItsDesign() {
    ShowFixture show({});
    SizeablePlayerWindow window(*show.form, SizeablePlayerWindow::Driver::Itself);
    QCOMPARE(window.objectName(), "Form4");
    QCOMPARE(window.windowTitle(), "Form4");
    QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(window.font().bold());
    QCOMPARE(window.font().pointSize(), 9);
    QVERIFY(!window.cutTimer.isActive());
    QCOMPARE(window.cutTimer.interval(), 1000);
    QCOMPARE(window.playDuration, 0);
    QCOMPARE(window.instructionLabel->text(),
             "Press ESC To close this window. Type 'hide' to hide this text.");
}

void PlayerWindowsTest::fitOnResize_data() {
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("heightMargin"); // 0: the window does not fit its player
    QTest::newRow("fullscreen window, fullscreen mode") << true << 1 << false << 200;
    QTest::newRow("fullscreen window, sizeable mode") << true << 2 << false << 200;
    QTest::newRow("fullscreen window, several windows") << true << 3 << false << 0;
    QTest::newRow("fullscreen window, minimised") << true << 1 << true << 0;
    QTest::newRow("sizeable window, fullscreen mode") << false << 1 << false << 0;
    QTest::newRow("sizeable window, sizeable mode") << false << 2 << false << 750;
    QTest::newRow("sizeable window, several windows") << false << 3 << false << 750;
    QTest::newRow("sizeable window, minimised") << false << 3 << true << 0;
}

void PlayerWindowsTest::fitOnResize() {
    QFETCH(bool, fullscreen);
    QFETCH(int, mode);
    QFETCH(bool, minimised);
    QFETCH(int, heightMargin);
    ShowFixture show({});
    show.chooseMode(mode);
    std::unique_ptr<PlayerWindow> window;
    if (fullscreen)
        window = std::make_unique<FullscreenPlayerWindow>(*show.form);
    else
        window = std::make_unique<SizeablePlayerWindow>(*show.form, SizeablePlayerWindow::Driver::Itself);
    if (minimised)
        window->showMinimized();
    else
        window->show();
    const QRect designed = window->player->geometry();
    const int labelWidth = window->instructionLabel->width();
    window->setTwipsGeometry(0, 0, 9000, 7000);
    if (heightMargin == 0) {
        QCOMPARE(window->player->geometry(), designed);
        QCOMPARE(window->instructionLabel->width(), labelWidth);
    } else {
        QCOMPARE(window->player->geometry(),
                 QRect(designed.topLeft(),
                       QSize(twips::toPixels(9000), twips::toPixels(7000 - heightMargin))));
        QCOMPARE(window->instructionLabel->width(), twips::toPixels(9000));
    }
}

void PlayerWindowsTest::closingTheSizeableWindowRequestsAStop() {
    ShowFixture show({});
    QPointer<SizeablePlayerWindow> window = new SizeablePlayerWindow(*show.form, SizeablePlayerWindow::Driver::Itself);
    window->show();
    QVERIFY(IsWindowShown(window));
    window->close();
    QVERIFY(Slideshow().stopRequested);
    QVERIFY(!IsWindowShown(window));
    QTRY_VERIFY(!window);
}

void PlayerWindowsTest::closingTheFullscreenWindowRequestsNoStop() {
    ShowFixture show({});
    QPointer<FullscreenPlayerWindow> window = new FullscreenPlayerWindow(*show.form);
    window->show();
    window->close();
    QVERIFY(!Slideshow().stopRequested);
    QVERIFY(!window->isLoaded());
    QTRY_VERIFY(!window);
}

void PlayerWindowsTest::sizeSetInTwipsReadsBackAsSet() {
    ShowFixture show({});
    SizeablePlayerWindow window(*show.form, SizeablePlayerWindow::Driver::Itself);
    window.show();
    // 5200 twips fall between two pixels at 96 dots per inch.
    window.setTwipsGeometry(100, 200, 5200, 4200);
    QCOMPARE(window.twipsWidth(), 5200);
    QCOMPARE(window.twipsHeight(), 4200);
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(twips::toPixels(100), twips::toPixels(200)));
    // A size the user gives the window reads in twips from its outer size in pixels.
    window.resize(300, 200);
    const QSize outer = window.frameGeometry().size();
    QVERIFY(outer.width() >= 300);
    QCOMPARE(window.twipsWidth(), twips::fromPixels(outer.width()));
    QCOMPARE(window.twipsHeight(), twips::fromPixels(outer.height()));
}

void PlayerWindowsTest::playLengthTimerTick_data() {
    QTest::addColumn<double>("position");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<bool>("stops");
    QTest::newRow("before the stop position") << 4.99 << 5 << false;
    QTest::newRow("at it") << 5.0 << 5 << true;
    QTest::newRow("past it") << 7.5 << 5 << true;
    QTest::newRow("stop position 0") << 0.0 << 0 << true;
}

void PlayerWindowsTest::playLengthTimerTick() {
    QFETCH(double, position);
    QFETCH(int, stopAt);
    QFETCH(bool, stops);
    ScriptedPlayer player;
    player.setURL("/m/a.mp4");
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    player.advance(position);
    QTimer timer;
    timer.start(1000);
    StopAtPlayLength(timer, &player, stopAt);
    QCOMPARE(player.playState(), int(stops ? PlayStateStopped : PlayStatePlaying));
    QCOMPARE(timer.isActive(), !stops);
    // With no window left to watch, a tick only switches the timer off.
    timer.start(1000);
    StopAtPlayLength(timer, nullptr, stopAt);
    QVERIFY(!timer.isActive());
}

QTEST_MAIN(PlayerWindowsTest)
#include "player_windows_test.moc"
