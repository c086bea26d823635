/*
 * Shared helpers that start one play list item in a player window and limit how long it plays.
 * Both set-up functions run their steps under the caller's labels and pass the item through
 * GiveItem. GiveItem sets the URL, the picture duration and the caption, then tells the listener.
 * ItemLimit decides what ends the item. WriteStopPosition, MoveToRandomStart and SwitchOnTimer
 * then turn that limit into a stop position, a start point and a one-second cut timer. ShowScreen
 * and ShowScreens choose the monitors.
 */
#include "slideshow/ItemSetup.h"

#include "medialist/PlayList.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Twips.h"
#include "playback/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/ItemCaption.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/TimedPicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

void StretchAndSound(ErrorReport& report, int stretchLabel, int soundLabel,
                     const ShowOptions& options, MediaPlayer& player) {
    report.step(stretchLabel, [&] {
        player.setStretchToFit(true);
        player.setWindowlessVideo(true);
    });
    report.step(soundLabel, [&] {
        if (options.mute()) {
            player.setVolume(0);
            player.setMute(true);
        } else {
            player.setMute(false);
            player.setVolume(100);
        }
    });
}

// How long a picture shows, whatever its kind: the play length while that is ticked, as a video
// is cut at it, else the picture time, in whole seconds, one at least (below that a show of
// pictures would race from one to the next); the player's default time without a number.
double PictureSeconds(const ShowOptions& options) {
    QString seconds;
    // The text is read only while it is ticked. The picture time is read only when the play-length
    // value is 0; otherwise the text stays empty and the default time is used.
    if (options.playLength())
        seconds = options.playLengthText();
    else if (options.playLengthValue() == 0)
        seconds = options.pictureTimeText();
    if (!conv::isNumeric(seconds))
        return kDefaultPictureSeconds;
    // "2.5" rounds half-even to 2, and "0.4" rounds to 0, which is raised to 1.
    return std::max(conv::roundHalfEven(conv::toDouble(seconds)), 1.0);
}

} // namespace

QScreen* ShowScreen(const ShowOptions& options) {
    QScreen* screen = options.showScreen();
    // primaryScreen can itself be null when no screen exists.
    return screen ? screen : QGuiApplication::primaryScreen();
}

QList<QScreen*> ShowScreens(const ShowOptions& options) {
    QScreen* own = ShowScreen(options);
    QList<QScreen*> screens;
    // The show's own monitor comes first. Other monitors follow in Qt's order and skip the own
    // one, so no monitor appears twice. With no screen at all, the list is empty.
    if (own)
        screens << own;
    if (options.showOnEveryMonitor()) {
        for (QScreen* other : QGuiApplication::screens())
            if (other != own)
                screens << other;
    }
    return screens;
}

bool SizeableSetup(ErrorReport& report, const SizeableSetupLabels& labels, const ShowContext& show,
                   ShowState& state, PlayerWindow& window, std::int32_t position) {
    MediaPlayer& player = *window.player;
    // Becomes true only when the URL step's body runs to its end.
    bool given = false;
    window.setBlackBackground();
    report.step(labels.caption, [&] {
        window.setWindowTitle(QStringLiteral("Now playing ") + show.playList.item(position));
    });
    report.step(labels.currentFile, [&] { state.currentFile = show.playList.item(position); });
    report.step(labels.url, [&] {
        GiveItem(show, player, show.playList.item(position));
        given = true;
    });
    StretchAndSound(report, labels.stretch, labels.sound, show.options, player);
    report.step(labels.playerWidth,
                [&] { player.resize(twips::toPixels(window.twipsWidth() - 90), player.height()); });
    return given;
}

bool FullscreenSetup(ErrorReport& report, const FullscreenSetupLabels& labels,
                     const ShowContext& show, ShowState& state, PlayerWindow& window,
                     const QScreen* monitor, std::int32_t position) {
    MediaPlayer& player = *window.player;
    bool given = false;
    window.setBlackBackground();
    // With no monitor, the window keeps its geometry.
    if (monitor)
        window.fillMonitor(monitor->geometry());
    report.step(labels.url, [&] {
        GiveItem(show, player, show.playList.item(position));
        given = true;
    });
    report.step(labels.currentFile, [&] { state.currentFile = show.playList.item(position); });
    StretchAndSound(report, labels.stretch, labels.sound, show.options, player);
    report.step(labels.transportBar, [&] { player.setUiMode(QStringLiteral("none")); });
    report.step(labels.playerSize, [&] {
        player.resize(twips::toPixels(window.twipsWidth()),
                      twips::toPixels(window.twipsHeight() - 200));
    });
    return given;
}

ItemLimit ItemLimit::of(const ShowOptions& options, const QString& currentFile) {
    // The play length wins even for a picture, and then picture stays false. The default result
    // has limits false, so WriteStopPosition writes nothing.
    if (options.playLength())
        return {options.playLengthText(), false, true};
    if (IsTimedPicture(options, currentFile))
        return {options.pictureTimeText(), true, true};
    return {};
}

std::optional<int> ItemLimit::showLabel(const StopLabels& labels) const {
    return picture ? labels.pictureTime : labels.playLength;
}

std::optional<int> ItemLimit::windowLabel(const StopLabels& labels) const {
    return picture ? labels.windowPictureTime : labels.windowPlayLength;
}

void WriteStopPosition(ErrorReport& report, std::optional<int> label, std::int32_t& target,
                       const ItemLimit& limit, double start) {
    if (!label || !limit.limits)
        return;
    // For a limit of "30" and a start of 12, the stop position is 42.
    report.step(*label, [&] { target = conv::roundToInt32(conv::toDouble(limit.text) + start); });
}

void GiveItem(const ShowContext& show, MediaPlayer& player, const QString& path) {
    // The URL is set before the duration, so the new duration applies to this item.
    player.setURL(path);
    // The player itself knows a picture when it sees one, whatever its name.
    player.setPictureDuration(PictureSeconds(show.options));
    if (show.options.showFileName())
        player.showCaption(ItemCaption(path), kCaptionMilliseconds);
    // The listener is optional and is called only when set.
    if (show.itemGiven)
        show.itemGiven(player, path);
}

void KeepPictureTimeAfterStart(MediaPlayer& player, const ShowOptions& options, double start) {
    // For a picture time of 5 and a start of 3, the duration becomes 8, so the picture still shows
    // 5 s after its start point.
    player.setPictureDuration(PictureSeconds(options) + start);
}

std::int32_t MoveToRandomStart(ErrorReport& report, const RandomStartLabels& labels,
                               const ShowContext& show, MediaPlayer& player) {
    std::int32_t start = 0;
    report.step(labels.draw, [&] {
        // The draw lies in [1, duration+1); for a 60 s item, a draw of 0.5 gives 31. If this step
        // fails, start stays 0 and the seek goes to 0.
        start = conv::roundToInt32(GetRandomStartPoint(show.random, player.duration()));
    });
    report.step(labels.seek, [&] { player.setCurrentPosition(start); });
    return start;
}

void SwitchOnTimer(ErrorReport& report, int label, const ShowOptions& options, QTimer& timer) {
    // Only the play length runs a timer: a picture's time belongs to the player, and a timer left
    // on from an earlier item would cut this one at a stop position that is not its own.
    report.step(label, [&] {
        // QTimer::start on an active timer restarts it, so the timer is started only while it is
        // off; a running timer keeps its one-second beat.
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
    // Any other state, such as paused or buffering, counts as neither.
    default:
        return false;
    }
}
