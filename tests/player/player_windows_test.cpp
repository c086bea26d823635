// The player windows themselves: load, the title bar under the password lock, layout in twips,
// fit on resize, closing, and the tick of a play-length timer.
#include "ShowFixture.h"
#include "platform/Twips.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/PlayLengthTimer.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowWindowLink.h"

#include <QCursor>
#include <QLabel>
#include <QtTest>

namespace {

// The three kinds of player window a show makes.
enum class Kind {
    Fullscreen,   // the fullscreen window of a single-window show
    Sizeable,     // the sizeable window of a single-window show
    OneOfSeveral, // a window of the several-windows mode
};

// A player window as a show makes it, with its show playing one item in it that does not end
// by itself: what the window does on a resize or a close is then its show's.
struct ShownWindow {
    ShowFixture show{QStringList{"/m/a.mp4"}};
    QPointer<PlayerWindow> window;

    explicit ShownWindow(Kind kind, bool playLength = false) {
        show.options.setMode(kind == Kind::Fullscreen ? 1 : kind == Kind::Sizeable ? 2 : 3);
        show.options.windowCountBox = "1";
        show.options.setPlayLength(playLength);
        show.options.playLengthBox = "100";
        show.controller->startSlideshow();
        window = show.controller->loadedWindows().value(0);
        // Left as it is, the fullscreen window takes no size but the screen's.
        window->setWindowState(Qt::WindowNoState);
    }
    ~ShownWindow() { delete window.data(); }

    const QTimer& cutTimer() const { return show.cutTimerOf(*window->player); }
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class PlayerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void fullscreenWindowLoadsBorderlessWithThePointerInTheCorner();
    void sizeableWindowLoadsWithItsDesign();
    void wallWindowStartsWithItsCutTimerOff();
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
    ShowFixture show({});
    SizeablePlayerWindow window(show.services);
    QCOMPARE(window.objectName(), "Form4");
    QCOMPARE(window.windowTitle(), "Form4");
    QVERIFY(!window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(window.font().bold());
    QCOMPARE(window.font().pointSize(), 9);
    QCOMPARE(window.instructionLabel->text(),
             "Press ESC To close this window. Type 'hide' to hide this text.");
}

void PlayerWindowsTest::wallWindowStartsWithItsCutTimerOff() {
    ShownWindow shown(Kind::OneOfSeveral);
    QVERIFY(!shown.cutTimer().isActive());
    QCOMPARE(shown.cutTimer().interval(), 1000);
    QCOMPARE(shown.show.stopPositionOf(*shown.window->player), 0);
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
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("heightMargin"); // 0: the window does not fit its player
    QTest::newRow("fullscreen window, fullscreen mode") << Kind::Fullscreen << 1 << false << 200;
    QTest::newRow("fullscreen window, sizeable mode") << Kind::Fullscreen << 2 << false << 200;
    QTest::newRow("fullscreen window, several windows") << Kind::Fullscreen << 3 << false << 0;
    QTest::newRow("fullscreen window, minimised") << Kind::Fullscreen << 1 << true << 0;
    QTest::newRow("sizeable window, fullscreen mode") << Kind::Sizeable << 1 << false << 0;
    QTest::newRow("sizeable window, sizeable mode") << Kind::Sizeable << 2 << false << 750;
    QTest::newRow("sizeable window, several windows") << Kind::Sizeable << 3 << false << 750;
    QTest::newRow("one of several, fullscreen mode") << Kind::OneOfSeveral << 1 << false << 0;
    QTest::newRow("one of several, several windows") << Kind::OneOfSeveral << 3 << false << 750;
    QTest::newRow("one of several, minimised") << Kind::OneOfSeveral << 3 << true << 0;
}

void PlayerWindowsTest::fitOnResize() {
    QFETCH(Kind, kind);
    QFETCH(int, mode);
    QFETCH(bool, minimised);
    QFETCH(int, heightMargin);
    ShownWindow shown(kind);
    shown.show.options.setMode(mode);
    PlayerWindow& window = *shown.window;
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
        // The laid-out area, which the fullscreen window cuts at its own bottom edge.
        QRect laidOut(designed.topLeft(),
                      QSize(twips::toPixels(9000), twips::toPixels(7000 - heightMargin)));
        if (kind == Kind::Fullscreen)
            laidOut = laidOut.intersected(window.rect());
        QCOMPARE(window.player->geometry(), laidOut);
        QCOMPARE(window.instructionLabel->width(), twips::toPixels(9000));
    }
}

void PlayerWindowsTest::closing_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("requestsStop");
    // The fullscreen window's show ends by the window's going, not by a request.
    QTest::newRow("fullscreen window") << Kind::Fullscreen << false;
    QTest::newRow("sizeable window") << Kind::Sizeable << true;
    QTest::newRow("one of several") << Kind::OneOfSeveral << true;
}

void PlayerWindowsTest::closing() {
    QFETCH(Kind, kind);
    QFETCH(bool, requestsStop);
    ShownWindow shown(kind, true);
    QPointer<PlayerWindow> window = shown.window;
    QPointer<ShowWindowLink> link = window->findChild<ShowWindowLink*>();
    const QTimer& cutTimer = shown.cutTimer();
    window->show();
    QVERIFY(cutTimer.isActive());
    QVERIFY(IsWindowShown(window));
    window->close();
    QCOMPARE(shown.show.state().stopRequested, requestsStop);
    QVERIFY(!window->isLoaded());
    QVERIFY(!IsWindowShown(window));
    QVERIFY(!cutTimer.isActive());
    QTRY_VERIFY(!window);
    QVERIFY(!link);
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
