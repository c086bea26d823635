#include "slideshow/ItemSetup.h"

#include "medialist/PlayList.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Twips.h"
#include "player/PlayerWindow.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/TimedPicture.h"

#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

// The text of the option that limits the current item, and the offset of its labels.
struct Limit {
    QString text;
    int lineOffset = 0;
    bool picture = false;
    bool limits = false;
};

Limit CurrentLimit(const ShowOptions& options, const QString& currentFile) {
    if (options.playLength())
        return {options.playLengthText(), 0, false, true};
    if (IsTimedPicture(options, currentFile))
        return {options.pictureTimeText(), 4, true, true};
    return {};
}

std::int32_t StopSeconds(const QString& text, double start) {
    return conv::roundToInt32(conv::toDouble(text) + start);
}

// A timed picture lasts in the player until its stop position: no timer cuts it. A picture time
// below one second would let a show of pictures race from one to the next.
void FollowPictureTime(PlayerWindow& window, const ShowState& state, const StopTargets& targets) {
    const std::int32_t stopAt = targets.windowDuration ? *targets.windowDuration
                                                       : state.stopAtSeconds;
    window.player->setPictureDuration(std::max(stopAt, 1));
}

void StretchAndSound(ErrorReport& report, int line, const ShowOptions& options,
                     MediaPlayer& player) {
    report.step(line, [&] {
        player.setStretchToFit(true);
        player.setWindowlessVideo(true);
    });
    report.step(line + 2, [&] {
        if (options.mute()) {
            player.setVolume(0);
            player.setMute(true);
        } else {
            player.setMute(false);
            player.setVolume(100);
        }
    });
}

} // namespace

bool SizeableSetup(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                   PlayerWindow& window, std::int32_t position) {
    MediaPlayer& player = *window.player;
    bool given = false;
    window.setBlackBackground();
    report.step(line, [&] {
        window.setWindowTitle(QStringLiteral("Now playing ") + show.playList.item(position));
    });
    report.step(line + 2, [&] { state.currentFile = show.playList.item(position); });
    report.step(line + 4, [&] {
        player.setURL(show.playList.item(position));
        given = true;
    });
    StretchAndSound(report, line + 6, show.options, player);
    report.step(line + 10,
                [&] { player.resize(twips::toPixels(window.twipsWidth() - 90), player.height()); });
    return given;
}

bool FullscreenSetup(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                     PlayerWindow& window, std::int32_t position) {
    MediaPlayer& player = *window.player;
    bool given = false;
    window.setBlackBackground();
    // Without a window manager (a bare kiosk session) nothing honours the maximised state, so
    // the window takes the screen's working area itself. Once maximised its size is the window
    // manager's: a Wayland compositor ends the connection of a client that sets another.
    if (!(window.windowState() & Qt::WindowMaximized)) {
        if (const QScreen* screen = window.screen())
            window.setGeometry(screen->availableGeometry());
    }
    window.setWindowState(Qt::WindowMaximized);
    report.step(line, [&] {
        player.setURL(show.playList.item(position));
        given = true;
    });
    report.step(line + 2, [&] { state.currentFile = show.playList.item(position); });
    StretchAndSound(report, line + 4, show.options, player);
    report.step(line + 8, [&] { player.setUiMode(QStringLiteral("none")); });
    report.step(line + 10, [&] {
        player.resize(twips::toPixels(window.twipsWidth()),
                      twips::toPixels(window.twipsHeight() - 200));
    });
    return given;
}

void SetStopPosition(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                     PlayerWindow& window, const StopTargets& targets) {
    const Limit limit = CurrentLimit(show.options, state.currentFile);
    if (limit.limits) {
        const int at = line + limit.lineOffset;
        report.step(at, [&] { state.stopAtSeconds = StopSeconds(limit.text, 0); });
        if (targets.windowDuration)
            report.step(at + 2, [&] { *targets.windowDuration = StopSeconds(limit.text, 0); });
    }
    // Every item says how long a picture lasts, so that one picture's time never stays for the
    // next.
    if (limit.picture)
        FollowPictureTime(window, state, targets);
    else
        window.player->setPictureDuration(kDefaultPictureSeconds);
}

void MoveToRandomStart(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                       PlayerWindow& window, const StopTargets& targets) {
    MediaPlayer& player = *window.player;
    std::int32_t start = 0;
    report.step(line, [&] {
        start = conv::roundToInt32(GetRandomStartPoint(show.random, player.duration()));
    });
    report.step(line + 2, [&] { player.setCurrentPosition(start); });
    const Limit limit = CurrentLimit(show.options, state.currentFile);
    if (!limit.limits)
        return;
    const double added = limit.picture && targets.pictureIgnoresStart ? 0.0 : start;
    const int at = line + 4 + limit.lineOffset;
    if (targets.sharedAfterStart)
        report.step(at, [&] { state.stopAtSeconds = StopSeconds(limit.text, added); });
    if (targets.windowDuration)
        report.step(at + 2, [&] { *targets.windowDuration = StopSeconds(limit.text, added); });
    if (limit.picture)
        FollowPictureTime(window, state, targets);
}

void SwitchOnTimer(ErrorReport& report, int line, const ShowOptions& options, QTimer& timer) {
    // Only the play length runs a timer: a picture's time belongs to the player, and a timer left
    // on from an earlier item would cut this one at a stop position that is not its own.
    report.step(line, [&] {
        if (!options.playLength())
            timer.stop();
        else if (!timer.isActive())
            timer.start(1000);
    });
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
