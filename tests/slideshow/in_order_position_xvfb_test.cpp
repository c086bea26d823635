// Shows one after another through the libmpv player on a real display: the in-order position
// that one show leaves is where the next key of a later show goes on from.
#include "GeneratedMedia.h"
#include "ShowFixture.h"
#include "playback/MpvPlayer.h"

#include <QtTest>
#include <clocale>

class InOrderPositionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nextKeyGoesOnFromTheShowBefore_data();
    void nextKeyGoesOnFromTheShowBefore();

private:
    QTemporaryDir m_media;
    QStringList m_clips;
};

void InOrderPositionTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    for (int k = 1; k <= 4; ++k) {
        // Long enough never to end while the test runs.
        m_clips << generateMedia(m_media.path(), QStringLiteral("clip%1.mp4").arg(k),
                                 {.seconds = 120});
        QVERIFY(!m_clips.last().isEmpty());
    }
}

void InOrderPositionTest::nextKeyGoesOnFromTheShowBefore_data() {
    ShowFixture::addModeRows(3);
}

void InOrderPositionTest::nextKeyGoesOnFromTheShowBefore() {
    QFETCH(int, mode);
    ShowFixture show(m_clips, [](QWidget* parent) { return new MpvPlayer(parent); });
    show.options.muteTicked = true;
    const auto playingWindows = [&show](const QString& name, int count) {
        QList<PlayerWindow*> windows;
        const bool playing = QTest::qWaitFor(
            [&] {
                windows = show.loadedWindows(name);
                return windows.size() == count &&
                       std::all_of(windows.cbegin(), windows.cend(), [](PlayerWindow* window) {
                           return window->player->playState() == PlayStatePlaying;
                       });
            },
            30000);
        return playing ? windows : QList<PlayerWindow*>();
    };

    // The first show, two windows in order, leaves the in-order position at item 2.
    show.options.setMode(3);
    show.options.windowCountBox = "2";
    show.start();
    const QList<PlayerWindow*> first = playingWindows("Form4", 2);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[1]->player->URL(), m_clips[1]);
    for (PlayerWindow* window : first)
        window->unload();
    QTRY_VERIFY(!show.controller->isShowRunning());

    // The next show plays at random, until the order is switched while it runs.
    show.options.setMode(mode);
    show.options.windowCountBox = "1";
    show.options.order = ScriptedShowOptions::Order::Random;
    show.controller->startSlideshow();
    const QList<PlayerWindow*> next = playingWindows(ShowFixture::windowName(mode), 1);
    QCOMPARE(next.size(), 1);
    QPointer<PlayerWindow> window = next[0];
    show.options.order = ScriptedShowOptions::Order::InOrder;
    QTest::keyClick(window, 'b');
    const QString stepped = window->player->URL();
    const bool playing =
        QTest::qWaitFor([&] { return window && window->player->playState() == PlayStatePlaying; });
    show.controller->stopAndHideWindows();
    if (window)
        window->unload();
    QCOMPARE(stepped, m_clips[2]);
    QVERIFY(playing);
}

QTEST_MAIN(InOrderPositionTest)
#include "in_order_position_xvfb_test.moc"
