#include "slideshow/ItemSetup.h"

#include <QScreen>

#include "app/Form1.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/Twips.h"
#include "player/PlayerWait.h"
#include "player/PlayerWindow.h"
#include "slideshow/PictureTest.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/SlideshowState.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace {

// The text box whose number limits the current item, and the offset of its labels.
struct Limit {
    const QLineEdit* box = nullptr;
    int lineOffset = 0;
    bool picture = false;
};

Limit CurrentLimit(const Form1& form) {
    if (IsTicked(form.Check4))
        return {form.Text1, 0, false};
    if (IsTimedPicture(form, Slideshow().sCurrentFile))
        return {form.Text4, 4, true};
    return {};
}

std::int32_t StopSeconds(const QLineEdit* box, double start) {
    return conv::roundToInt32(conv::toDouble(box->text()) + start);
}

// A timed picture lasts in the player until its stop position: no timer cuts it. A picture time
// below one second would let a show of pictures race from one to the next.
void FollowPictureTime(PlayerWindow& window, const StopTargets& targets) {
    const std::int32_t stopAt =
        targets.windowDuration ? *targets.windowDuration : Slideshow().lStopAtSeconds;
    window.WindowsMediaPlayer1->setPictureDuration(std::max(stopAt, 1));
}

void StretchAndSound(ErrorReport& report, int line, const Form1& form, MediaPlayer& player) {
    report.step(line, [&] {
        player.setStretchToFit(true);
        player.setWindowlessVideo(true);
    });
    report.step(line + 2, [&] {
        if (IsTicked(form.Check2)) {
            player.setVolume(0);
            player.setMute(true);
        } else {
            player.setMute(false);
            player.setVolume(100);
        }
    });
}

} // namespace

bool SizeableSetup(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                   std::int32_t position) {
    MediaPlayer& player = *window.WindowsMediaPlayer1;
    bool given = false;
    window.setBlackBackground();
    report.step(line, [&] {
        window.setWindowTitle(QStringLiteral("Now playing ") + PlayListItem(form, position));
    });
    report.step(line + 2, [&] { Slideshow().sCurrentFile = PlayListItem(form, position); });
    report.step(line + 4, [&] {
        player.setURL(PlayListItem(form, position));
        given = true;
    });
    StretchAndSound(report, line + 6, form, player);
    report.step(line + 10,
                [&] { player.resize(twips::toPixels(window.twipsWidth() - 90), player.height()); });
    return given;
}

bool FullscreenSetup(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                     std::int32_t position) {
    MediaPlayer& player = *window.WindowsMediaPlayer1;
    bool given = false;
    window.setBlackBackground();
    // Without a window manager (a bare kiosk session) nothing honours the maximised state, so
    // the window takes the screen's working area itself.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);
    report.step(line, [&] {
        player.setURL(PlayListItem(form, position));
        given = true;
    });
    report.step(line + 2, [&] { Slideshow().sCurrentFile = PlayListItem(form, position); });
    StretchAndSound(report, line + 4, form, player);
    report.step(line + 8, [&] { player.setUiMode(QStringLiteral("none")); });
    report.step(line + 10, [&] {
        player.resize(twips::toPixels(window.twipsWidth()),
                      twips::toPixels(window.twipsHeight() - 200));
    });
    return given;
}

void LimitItem(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
               const StopTargets& targets, QTimer& timer) {
    SetStopPosition(report, line, form, window, targets);
    if (IsTicked(form.Check1)) {
        const QPointer<PlayerWindow> alive(&window);
        bool playing = false;
        report.step(line + 8, [&] {
            playing = WaitForPlayer(window, IsPlayingOrAtRest) &&
                      window.WindowsMediaPlayer1->playState() == PlayStatePlaying;
        });
        // The window's own timer went with it; a main-window timer finds no window to watch.
        if (!alive)
            return;
        if (playing)
            MoveToRandomStart(report, line + 10, form, window, targets);
    }
    SwitchOnTimer(report, line + 22, form, timer);
}

void SetStopPosition(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                     const StopTargets& targets) {
    const Limit limit = CurrentLimit(form);
    if (limit.box) {
        const int at = line + limit.lineOffset;
        report.step(at, [&] { Slideshow().lStopAtSeconds = StopSeconds(limit.box, 0); });
        if (targets.windowDuration)
            report.step(at + 2, [&] { *targets.windowDuration = StopSeconds(limit.box, 0); });
    }
    // Every item says how long a picture lasts, so that one picture's time never stays for the
    // next.
    if (limit.picture)
        FollowPictureTime(window, targets);
    else
        window.WindowsMediaPlayer1->setPictureDuration(kDefaultPictureSeconds);
}

void MoveToRandomStart(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                       const StopTargets& targets) {
    MediaPlayer& player = *window.WindowsMediaPlayer1;
    std::int32_t start = 0;
    report.step(line, [&] { start = conv::roundToInt32(GetRandomStartPoint(player.duration())); });
    report.step(line + 2, [&] { player.setCurrentPosition(start); });
    const Limit limit = CurrentLimit(form);
    if (!limit.box)
        return;
    const double added = limit.picture && targets.pictureIgnoresStart ? 0.0 : start;
    const int at = line + 4 + limit.lineOffset;
    if (targets.sharedAfterStart)
        report.step(at, [&] { Slideshow().lStopAtSeconds = StopSeconds(limit.box, added); });
    if (targets.windowDuration)
        report.step(at + 2, [&] { *targets.windowDuration = StopSeconds(limit.box, added); });
    if (limit.picture)
        FollowPictureTime(window, targets);
}

void SwitchOnTimer(ErrorReport& report, int line, const Form1& form, QTimer& timer) {
    // Only the play length runs a timer: a picture's time belongs to the player, and a timer left
    // on from an earlier item would cut this one at a stop position that is not its own.
    report.step(line, [&] {
        if (!IsTicked(form.Check4))
            timer.stop();
        else if (!timer.isActive())
            timer.start(1000);
    });
}
