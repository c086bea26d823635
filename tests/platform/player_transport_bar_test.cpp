// The transport bar drives any MediaPlayer; here the scripted one, whose clock the test moves.
#include "ScriptedPlayer.h"
#include "playback/TransportBar.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

class PlayerTransportBarTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void formatsTimes_data();
    void formatsTimes();
    void showsElapsedAndTotalTime();
    void buttonsDriveThePlayer();
    void positionSliderSeeksWhenReleased();
    void volumeAndMute();

private:
    // Finds a widget by object name; a missing one ends the whole run with qFatal rather than
    // giving the test a null pointer.
    template <typename T> T* child(const char* name) const {
        T* found = m_bar->findChild<T*>(name);
        if (!found)
            qFatal("no %s in the bar", name);
        return found;
    }

    ScriptedPlayer* m_player = nullptr;
    TransportBar* m_bar = nullptr;
};

void PlayerTransportBarTest::init() {
    m_player = new ScriptedPlayer;
    // 80 s is the length the total label and the slider's maximum are checked against.
    m_player->durations["/m/a.mp4"] = 80;
    m_bar = new TransportBar(*m_player, m_player);
    m_player->resize(500, 60);
    m_bar->resize(500, 40);
    // The player is shown and its window exposed so that the mouse clicks in the tests reach the
    // bar's buttons.
    m_player->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_player));
    m_player->setURL("/m/a.mp4");
    // Opening finishes on a later event-loop turn, so the state is polled.
    QTRY_COMPARE(m_player->playState(), int(PlayStatePlaying));
}

void PlayerTransportBarTest::cleanup() {
    delete m_player;
}

void PlayerTransportBarTest::formatsTimes_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "0:00";
    QTest::newRow("below a second is not rounded up") << 59.9 << "0:59";
    QTest::newRow("minutes") << 61.0 << "1:01";
    QTest::newRow("one hour") << 3600.0 << "1:00:00";
    // 3725 s is 1 h, 2 min (120 s) and 5 s; the hours field appears only from 3600 s up.
    QTest::newRow("hours, minutes and seconds") << 3725.0 << "1:02:05";
    QTest::newRow("negative") << -3.0 << "0:00";
}

void PlayerTransportBarTest::formatsTimes() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(TransportBar::formatTime(seconds), text);
}

void PlayerTransportBarTest::showsElapsedAndTotalTime() {
    m_player->advance(65);
    // The label follows the player's clock asynchronously, hence the polling compare.
    QTRY_COMPARE(child<QLabel>("elapsed")->text(), QStringLiteral("1:05"));
    QCOMPARE(child<QLabel>("total")->text(), QStringLiteral("1:20"));
    // The slider counts milliseconds: 65 s is 65000, and the 80 s item gives a maximum of 80000.
    QCOMPARE(child<QSlider>("position")->value(), 65000);
    QCOMPARE(child<QSlider>("position")->maximum(), 80000);
}

void PlayerTransportBarTest::buttonsDriveThePlayer() {
    auto* playPause = child<QToolButton>("playPause");
    QTest::mouseClick(playPause, Qt::LeftButton);
    // Pause and play take effect at once and are compared without polling.
    QCOMPARE(m_player->playState(), int(PlayStatePaused));
    QTest::mouseClick(playPause, Qt::LeftButton);
    QCOMPARE(m_player->playState(), int(PlayStatePlaying));
    QTest::mouseClick(child<QToolButton>("stop"), Qt::LeftButton);
    QCOMPARE(m_player->playState(), int(PlayStateStopped));
    // Play after stop starts the item again.
    QTest::mouseClick(playPause, Qt::LeftButton);
    QTRY_COMPARE(m_player->playState(), int(PlayStatePlaying));
    // mid(1) drops the URL call that init made, leaving only what the buttons asked for.
    QCOMPARE(m_player->calls.mid(1), (QStringList{"pause", "play", "stop", "play"}));
}

void PlayerTransportBarTest::positionSliderSeeksWhenReleased() {
    auto* position = child<QSlider>("position");
    position->setSliderDown(true);
    // 30500 on the slider is the 30.5 s the player is moved to on release.
    position->setSliderPosition(30500);
    QCOMPARE(m_player->currentPosition(), 0.0); // not while dragging
    position->setSliderDown(false);
    QCOMPARE(m_player->currentPosition(), 30.5);
}

void PlayerTransportBarTest::volumeAndMute() {
    auto* volume = child<QSlider>("volume");
    // 50 is the player's starting volume, which the bar picks up asynchronously.
    QTRY_COMPARE(volume->value(), 50);
    volume->setSliderDown(true);
    volume->setSliderPosition(20);
    // Unlike the position slider, the volume follows the slider while it is still held down.
    QCOMPARE(m_player->volume(), 20);
    volume->setSliderDown(false);
    QTest::mouseClick(child<QToolButton>("mute"), Qt::LeftButton);
    QVERIFY(m_player->mute());
    QTest::mouseClick(child<QToolButton>("mute"), Qt::LeftButton);
    QVERIFY(!m_player->mute());
    // Set by the program, shown by the bar.
    m_player->setVolume(85);
    QTRY_COMPARE(volume->value(), 85);
}

QTEST_MAIN(PlayerTransportBarTest)
#include "player_transport_bar_test.moc"
