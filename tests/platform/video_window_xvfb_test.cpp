// A player whose video window is on screen can go at any moment: while it plays, and between
// two items, when the core is loading the next.
#include "GeneratedMedia.h"
#include "playback/MediaPlayer.h"
#include "playback/MpvPlayer.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Ends the whole test program with a failure when what it watches hangs: a hang on the GUI
// thread would otherwise leave nothing to notice it.
class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL: deleting the player hung for %lld s\n",
                               static_cast<long long>(limit.count()));
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~HangGuard() {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

class VideoWindowXvfbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void deletedWhileShown_data();
    void deletedWhileShown();

private:
    QTemporaryDir m_media;
    QString m_first;
    QString m_second;
};

void VideoWindowXvfbTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    m_first = generateMedia(m_media.path(), "first.mp4", {.seconds = 10, .colour = Qt::red});
    m_second = generateMedia(m_media.path(), "second.mkv", {.seconds = 10, .colour = Qt::blue});
    QVERIFY(!m_first.isEmpty() && !m_second.isEmpty());
}

void VideoWindowXvfbTest::deletedWhileShown_data() {
    QTest::addColumn<bool>("midSwitch");
    QTest::addColumn<bool>("playerOnly"); // the window that holds it stays
    QTest::newRow("player, playing") << false << true;
    QTest::newRow("player, between two items") << true << true;
    QTest::newRow("its window, playing") << false << false;
    QTest::newRow("its window, between two items") << true << false;
}

void VideoWindowXvfbTest::deletedWhileShown() {
    QFETCH(bool, midSwitch);
    QFETCH(bool, playerOnly);
    auto* window = new QWidget;
    window->resize(320, 240);
    QPointer<MpvPlayer> player = new MpvPlayer(window);
    player->setGeometry(window->rect());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    player->setURL(m_first);
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayStatePlaying), 30000);
    QTest::qWait(0);
    if (midSwitch)
        player->setURL(m_second);
    {
        const HangGuard guard(std::chrono::seconds(60));
        if (playerOnly)
            delete player.data();
        delete window;
    }
    QVERIFY(!player);
}

QTEST_MAIN(VideoWindowXvfbTest)
#include "video_window_xvfb_test.moc"
