#include "player/PlayerWait.h"

#include "platform/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

namespace {

bool ServeEventsUntil(PlayerWindow& window, const std::function<bool()>& done) {
    const QPointer<PlayerWindow> watched(&window);
    // Whatever ends the wait is done by some event's handler, so checking after each turn of
    // the queue misses nothing.
    while (watched && watched->isLoaded() && !Slideshow().bStopSlideshow) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return false;
}

} // namespace

bool WaitForPlayer(PlayerWindow& window, const std::function<bool(int state)>& reached) {
    MediaPlayer& player = *window.WindowsMediaPlayer1;
    return ServeEventsUntil(window, [&] { return reached(player.playState()); });
}

bool PauseShow(PlayerWindow& window, std::chrono::milliseconds pause) {
    const QDeadlineTimer deadline(pause);
    // Wakes the wait when the pause is over.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(pause);
    return ServeEventsUntil(window, [&] { return deadline.hasExpired(); });
}

bool IsPlayingOrAtRest(int state) {
    switch (state) {
    case PlayStatePlaying:
    case PlayStateUndefined:
    case PlayStateStopped:
    case PlayStateMediaEnded:
    case PlayStateReady:
        return true;
    default:
        return false;
    }
}
