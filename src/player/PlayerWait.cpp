#include "player/PlayerWait.h"

#include "platform/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowState.h"

#include <QCoreApplication>
#include <QPointer>

bool WaitForPlayer(PlayerWindow& window, const std::function<bool(int state)>& reached) {
    const QPointer<PlayerWindow> watched(&window);
    // Whatever ends the wait is done by some event's handler, so checking after each turn of
    // the queue misses nothing.
    while (watched && watched->isLoaded() && !Slideshow().bStopSlideshow) {
        if (reached(watched->WindowsMediaPlayer1->playState()))
            return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return false;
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
