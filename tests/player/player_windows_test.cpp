// The player windows themselves: load, the title bar under the password lock, layout in twips,
// fit on resize, closing, and the tick of a play-length timer.
#include "ShowFixture.h"
#include "platform/Twips.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/PlayLengthTimer.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"

#include <QCursor>
#include <QLabel>
#include <QtTest>

Q_DECLARE_METATYPE(ShowWindow::Role)

namespace {

using Role = ShowWindow::Role;

// A player window with the show's side attached, as a show makes it, but no show running: what
// the window does on a resize or a close is then the window's and its ShowWindow's alone.
struct AttachedWindow {
    ShowFixture show{QStringList{}};
    RandomSource random;
    ShowContext context{show.services, show.options,  show.playList,
                        &show.owner,   *show.pointer, random};
    std::shared_ptr<ShowState> state = std::make_shared<ShowState>();
    QPointer<PlayerWindow> window;
    QPointer<ShowWindow> showWindow;

    explicit AttachedWindow(Role role) {
        if (role == Role::Fullscreen)
            window = new FullscreenPlayerWindow(show.services);
        else
            window = new SizeablePlayerWindow(show.services);
        showWindow = new ShowWindow(context, state, window, role);
    }
    ~AttachedWindow() { delete window.data(); }
};

} // namespace

class PlayerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void fullscreenWindowLoadsBorderlessWithThePointerInTheCorner();
    void sizeableWindowLoadsWithItsDesign();
    void sizeableWindowOffersNoMinimiseUnderTheLock_data();
    void sizeableWindowOffersNoMinimiseUnderTheLock();
    void fitOnResize_data();
    void fitOnResize();
    void closing_data();
    void closing();
    void sizeSetInTwipsReadsBackAsSet();
    void playLengthTimerTick_data();
    void playLengthTimerTick();
};

void PlayerWindowsTest::fullscreenWindowLoadsBorderlessWithThePointerInTheCorner() {
    ShowFixture show({});
    QCursor::setPos(10, 10);
    FullscreenPlayerWindow window(show.services);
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
    AttachedWindow attached(Role::OneOfSeveral);
    const PlayerWindow& window = *attached.window;
    QCOMPARE(window.objectName(), "Form4");
    QCOMPARE(window.windowTitle(), "Form4");
    QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(window.font().bold());
    QCOMPARE(window.font().pointSize(), 9);
    QCOMPARE(window.instructionLabel->text(),
             "Press ESC To close this window. Type 'hide' to hide this text.");
    const ShowWindow& show = *attached.showWindow;
    QVERIFY(!show.cutTimer.isActive());
    QCOMPARE(show.cutTimer.interval(), 1000);
    QCOMPARE(show.playDuration, 0);
}

void PlayerWindowsTest::sizeableWindowOffersNoMinimiseUnderTheLock_data() {
    QTest::addColumn<QString>("lockSetting");
    QTest::addColumn<bool>("minimisable");
    QTest::newRow("lock on") << "1" << false;
    QTest::newRow("lock off") << "0" << true;
    QTest::newRow("lock setting not exactly 1") << "2" << true;
}

void PlayerWindowsTest::sizeableWindowOffersNoMinimiseUnderTheLock() {
    QFETCH(QString, lockSetting);
    QFETCH(bool, minimisable);
    ShowFixture show({});
    show.settings.saveSetting(QStringLiteral("Password Mouse Move"), lockSetting);
    SizeablePlayerWindow window(show.services);
    const Qt::WindowFlags flags = window.windowFlags();
    QCOMPARE(flags.testFlag(Qt::WindowMinimizeButtonHint), minimisable);
    // The rest of the title bar stays as it is.
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
}

void PlayerWindowsTest::fitOnResize_data() {
    QTest::addColumn<Role>("role");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("heightMargin"); // 0: the window does not fit its player
    QTest::newRow("fullscreen window, fullscreen mode") << Role::Fullscreen << 1 << false << 200;
    QTest::newRow("fullscreen window, sizeable mode") << Role::Fullscreen << 2 << false << 200;
    QTest::newRow("fullscreen window, several windows") << Role::Fullscreen << 3 << false << 0;
    QTest::newRow("fullscreen window, minimised") << Role::Fullscreen << 1 << true << 0;
    QTest::newRow("sizeable window, fullscreen mode") << Role::Sizeable << 1 << false << 0;
    QTest::newRow("sizeable window, sizeable mode") << Role::Sizeable << 2 << false << 750;
    QTest::newRow("sizeable window, several windows") << Role::Sizeable << 3 << false << 750;
    QTest::newRow("one of several, fullscreen mode") << Role::OneOfSeveral << 1 << false << 0;
    QTest::newRow("one of several, several windows") << Role::OneOfSeveral << 3 << false << 750;
    QTest::newRow("one of several, minimised") << Role::OneOfSeveral << 3 << true << 0;
}

void PlayerWindowsTest::fitOnResize() {
    QFETCH(Role, role);
    QFETCH(int, mode);
    QFETCH(bool, minimised);
    QFETCH(int, heightMargin);
    AttachedWindow attached(role);
    attached.show.options.setMode(mode);
    PlayerWindow& window = *attached.window;
    if (minimised)
        window.showMinimized();
    else
        window.show();
    const QRect designed = window.player->geometry();
    const int labelWidth = window.instructionLabel->width();
    window.setTwipsGeometry(0, 0, 9000, 7000);
    if (heightMargin == 0) {
        QCOMPARE(window.player->geometry(), designed);
        QCOMPARE(window.instructionLabel->width(), labelWidth);
    } else {
        QCOMPARE(window.player->geometry(),
                 QRect(designed.topLeft(),
                       QSize(twips::toPixels(9000), twips::toPixels(7000 - heightMargin))));
        QCOMPARE(window.instructionLabel->width(), twips::toPixels(9000));
    }
}

void PlayerWindowsTest::closing_data() {
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("requestsStop");
    // The fullscreen window's show ends by the window's going, not by a request.
    QTest::newRow("fullscreen window") << Role::Fullscreen << false;
    QTest::newRow("sizeable window") << Role::Sizeable << true;
    QTest::newRow("one of several") << Role::OneOfSeveral << true;
}

void PlayerWindowsTest::closing() {
    QFETCH(Role, role);
    QFETCH(bool, requestsStop);
    AttachedWindow attached(role);
    QPointer<PlayerWindow> window = attached.window;
    window->show();
    attached.showWindow->cutTimer.start();
    QVERIFY(IsWindowShown(window));
    window->close();
    QCOMPARE(attached.state->stopRequested, requestsStop);
    QVERIFY(!window->isLoaded());
    QVERIFY(!IsWindowShown(window));
    QVERIFY(!attached.showWindow->cutTimer.isActive());
    QTRY_VERIFY(!window);
    QVERIFY(!attached.showWindow);
}

void PlayerWindowsTest::sizeSetInTwipsReadsBackAsSet() {
    ShowFixture show({});
    SizeablePlayerWindow window(show.services);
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
