#include "slideshow/PlayLengthTimer.h"

#include "playback/MediaPlayer.h"

#include <QTimer>

void StopAtPlayLength(QTimer& timer, MediaPlayer* player, std::int32_t stopAt) {
    if (!player) {
        timer.stop();
        return;
    }
    if (player->currentPosition() >= static_cast<double>(stopAt)) {
        // Off first: the stop is reported at once, and what it starts may switch the timer on
        // again for the next item.
        timer.stop();
        player->stop();
    }
}
