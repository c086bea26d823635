// MpvPlayer with its video window on a real (virtual) display: what it draws, as read back from
// the screen, its controls, and many players living and dying at once.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "RunningProgram.h"
#include "playback/DecodingDevice.h"
#include "playback/MpvPlayer.h"
#include "playback/TransportBar.h"

#include <QScreen>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>

namespace {

// A window that holds one player filling it, as the player windows do.
struct PlayerWindow {
    explicit PlayerWindow(QSize size = {320, 240}) {
        window->resize(size);
        player->setGeometry(QRect(QPoint(0, 0), size));
    }
    QPointer<QWidget> window = new QWidget;
    MpvPlayer* player = new MpvPlayer(window);
};

} // namespace

class MpvPlayerXvfbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsASolidClipInItsColour();
    void asksForHardwareDecodingAndPlaysInSoftwareWithout_data();
    void asksForHardwareDecodingAndPlaysInSoftwareWithout();
    void keepsOwnSizeWhenNotStretched_data();
    void keepsOwnSizeWhenNotStretched();
    void transportBarOnlyWithFullUi();
    void clickOnTheVideo();
    void keepsPlayingWhileHidden();
    void movesToAnotherWindowWhilePlaying();
    void ninePlayersCloseInAnyOrder();

private:
    QString media(const QString& name) const { return m_dir.path() + '/' + name; }
    QTemporaryDir m_dir;
};

void MpvPlayerXvfbTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Longer than all the waits of a test together, so that a clip is still playing when the
    // test looks at it however slowly the machine runs; no test waits for their end.
    QVERIFY(!generateMedia(m_dir.path(), "red.mp4", {.seconds = 120}).isEmpty());
    QVERIFY(!generateMedia(m_dir.path(), "green.mkv",
                           {.seconds = 120, .colour = Qt::green, .audio = false})
                 .isEmpty());
    // Without sound, so that nothing but the video paces it.
    QVERIFY(!generateMedia(m_dir.path(), "short.webm",
                           {.seconds = 1, .colour = Qt::green, .audio = false})
                 .isEmpty());
    QVERIFY(!generateMedia(m_dir.path(), "blue.png", {.colour = Qt::blue}).isEmpty());
}

void MpvPlayerXvfbTest::playsASolidClipInItsColour() {
    PlayerWindow w;
    w.player->setUiMode("none");
    // Given before the window is shown, so before the GL context exists: it must wait for it.
    w.player->setURL(media("red.mp4"));
    QCOMPARE(w.player->playState(), int(PlayStateTransitioning));
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 10000);
    const QPoint centre = PictureSurface(*w.player)->rect().center();
    QTRY_VERIFY2_WITH_TIMEOUT(LooksLike(ShownInPicture(*w.player, centre), Qt::red),
                              qPrintable(ShownInPicture(*w.player, centre).name()), 5000);
    delete w.window;
}

void MpvPlayerXvfbTest::asksForHardwareDecodingAndPlaysInSoftwareWithout_data() {
    QTest::addColumn<MpvPlayer::Decoding>("decoding");
    QTest::addColumn<QString>("asked");
    QTest::newRow("hardware") << MpvPlayer::Decoding::Hardware << "auto-safe";
    QTest::newRow("software") << MpvPlayer::Decoding::Software << "no";
}

void MpvPlayerXvfbTest::asksForHardwareDecodingAndPlaysInSoftwareWithout() {
    QFETCH(MpvPlayer::Decoding, decoding);
    QFETCH(QString, asked);
    QPointer<QWidget> window = new QWidget;
    window->resize(320, 240);
    auto* player = new MpvPlayer(window, MpvPlayer::Output::Display, decoding);
    player->setGeometry(window->rect());
    player->setUiMode("none");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    player->setURL(media("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayStatePlaying), 10000);
    QCOMPARE(player->hardwareDecodingAsked(), asked);
    // Where no device decodes, the clip plays on, decoded in software.
    const QString inUse = player->hardwareDecoderInUse();
    if (decoding == MpvPlayer::Decoding::Software || !DecodingDeviceExists())
        QVERIFY2(inUse.isEmpty() || inUse == "no", qPrintable(inUse));
    const QPoint centre = PictureSurface(*player)->rect().center();
    QTRY_VERIFY2_WITH_TIMEOUT(LooksLike(ShownInPicture(*player, centre), Qt::red),
                              qPrintable(ShownInPicture(*player, centre).name()), 5000);
    const double position = player->currentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(player->currentPosition() > position, 5000);
    QCOMPARE(player->playState(), int(PlayStatePlaying));
    delete window;
}

void MpvPlayerXvfbTest::keepsOwnSizeWhenNotStretched_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QColor>("besideTheMiddle");
    QTest::newRow("stretched") << true << QColor(Qt::blue);
    QTest::newRow("own size") << false << QColor(Qt::black);
}

void MpvPlayerXvfbTest::keepsOwnSizeWhenNotStretched() {
    QFETCH(bool, stretch);
    QFETCH(QColor, besideTheMiddle);
    // A 160x120 picture in a 640x480 player.
    PlayerWindow w({640, 480});
    w.player->setUiMode("none");
    w.player->setStretchToFit(stretch);
    w.player->setPictureDuration(600); // shown for the whole test, however slowly it runs
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    w.player->setURL(media("blue.png"));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 10000);
    const QPoint centre = PictureSurface(*w.player)->rect().center();
    QTRY_VERIFY_WITH_TIMEOUT(LooksLike(ShownInPicture(*w.player, centre), Qt::blue), 5000);
    const QPoint beside = centre + QPoint(160, 0);
    QVERIFY2(LooksLike(ShownInPicture(*w.player, beside), besideTheMiddle),
             qPrintable(ShownInPicture(*w.player, beside).name()));
    delete w.window;
}

void MpvPlayerXvfbTest::transportBarOnlyWithFullUi() {
    PlayerWindow w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    auto* bar = w.player->findChild<TransportBar*>();
    QVERIFY(bar);
    QCOMPARE(w.player->uiMode(), QStringLiteral("full"));
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->height() > 0);
    QCOMPARE(bar->geometry().bottom(), w.player->rect().bottom());
    QTRY_COMPARE(PictureSurface(*w.player)->height() + bar->height(), w.player->height());

    w.player->setUiMode("none");
    QVERIFY(!bar->isVisible());
    QTRY_COMPARE(PictureSurface(*w.player)->height(), w.player->height());
    delete w.window;
}

void MpvPlayerXvfbTest::clickOnTheVideo() {
    PlayerWindow w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    QSignalSpy clicks(w.player, &MediaPlayer::Click);
    // Through the display server, which hands it to whichever window is under the pointer.
    const QPoint at = PictureSurface(*w.player)->mapToGlobal(QPoint(100, 50));
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                     "click", "1"}));
    QTRY_COMPARE(clicks.count(), 1);
    delete w.window;
}

void MpvPlayerXvfbTest::keepsPlayingWhileHidden() {
    // Qt paints nothing in a hidden window, yet mpv must not wait for those frames.
    PlayerWindow w;
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    // Hidden as soon as it plays: a wait for the playing state could miss the whole short clip.
    connect(w.player, &MediaPlayer::PlayStateChange, w.window, [&w](int state) {
        if (state == PlayStatePlaying)
            w.window->hide();
    });
    w.player->setURL(media("short.webm"));
    QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStateStopped), 15000);
    QVERIFY(w.window->isHidden());
    delete w.window;
}

void MpvPlayerXvfbTest::movesToAnotherWindowWhilePlaying() {
    // The new window brings a new GL context; the render context must follow it.
    PlayerWindow first;
    first.player->setUiMode("none");
    first.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(first.window));
    first.player->setURL(media("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(first.player->playState(), int(PlayStatePlaying), 10000);
    QWidget second;
    second.resize(320, 240);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    first.player->setParent(&second);
    first.player->show();
    delete first.window;
    const QPoint centre = PictureSurface(*first.player)->rect().center();
    QTRY_VERIFY2_WITH_TIMEOUT(LooksLike(ShownInPicture(*first.player, centre), Qt::red),
                              qPrintable(ShownInPicture(*first.player, centre).name()), 5000);
    // Frames still flow: the position follows the video, so it stands still if they stall.
    const double movedAt = first.player->currentPosition();
    QTRY_VERIFY_WITH_TIMEOUT(first.player->currentPosition() > movedAt + 1, 10000);
    QCOMPARE(first.player->playState(), int(PlayStatePlaying));
}

void MpvPlayerXvfbTest::ninePlayersCloseInAnyOrder() {
    QList<PlayerWindow> windows(9);
    for (int i = 0; i < windows.count(); ++i) {
        windows[i].window->move(i % 3 * 330, i / 3 * 250);
        windows[i].window->setAttribute(Qt::WA_DeleteOnClose);
        windows[i].window->show();
        windows[i].player->setURL(media(i % 2 ? "red.mp4" : "green.mkv"));
    }
    for (const PlayerWindow& w : windows)
        QTRY_COMPARE_WITH_TIMEOUT(w.player->playState(), int(PlayStatePlaying), 10000);
    // Two windows go while their next item is still opening.
    windows[4].player->setURL(media("red.mp4"));
    windows[7].player->setURL(media("blue.png"));
    for (int i : {4, 0, 8, 7, 2, 5, 1, 3, 6}) {
        QVERIFY(windows[i].window->close());
        QTRY_VERIFY(windows[i].window.isNull());
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    MpvPlayerXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mpv_player_xvfb_test.moc"
