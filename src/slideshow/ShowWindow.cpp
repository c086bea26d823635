/*
 * Connects one player window to a running show: the player's state changes and the window's keys,
 * clicks, closing and resizes arrive at its slots, and a one-second cut timer stops items at their
 * stop position. After an item is given, limitItem writes the stop position and either switches on
 * the cut timer or keeps a random start until the player next plays or rests. In the
 * several-windows role the window advances by itself when an item ends, is cut or fails; with loop
 * off it unloads instead, and a failure wait from the backoff goes through the single-shot retry
 * timer. The shared ShowState holds the stop flag, the show's stop position and the current file.
 */
#include "slideshow/ShowWindow.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"
#include "slideshow/PlayLengthTimer.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"

namespace {
constexpr int kEscape = 27;
}

// The object is parented to the window, so it is deleted with it; every connection is made here.
ShowWindow::ShowWindow(const ShowContext& show, std::shared_ptr<ShowState> state,
                       PlayerWindow* window, Role role)
    : QObject(window), m_show(show), m_state(std::move(state)), m_window(window), m_role(role) {
    cutTimer.setInterval(1000);
    connect(&cutTimer, &QTimer::timeout, this, &ShowWindow::cutAtStopPosition);
    connect(window->player, &MediaPlayer::PlayStateChange, this, &ShowWindow::onPlayStateChange);
    connect(window, &PlayerWindow::keyTyped, this, &ShowWindow::onKey);
    connect(window, &PlayerWindow::clicked, this, &ShowWindow::onClick);
    connect(window, &PlayerWindow::closing, this, &ShowWindow::onClosing);
    connect(window, &PlayerWindow::resized, this, &ShowWindow::onResized);
    // Single-shot: each failure wait schedules one attempt at the next item.
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // Media closed meanwhile (ESC, the password) leaves the window idle, as it does any time.
        if (player().URL().isEmpty())
            return;
        // The retry reports under the same location as a state change.
        ErrorReport report = playStateReport();
        playNextItem(report);
    });
}

MediaPlayer& ShowWindow::player() const {
    return *m_window->player;
}

void ShowWindow::limitItem(ErrorReport& report, int stopLine, int randomStartLine, int timerLine,
                           const StopTargets& targets) {
    // The stop position is written at once; the targets say where it goes.
    SetStopPosition(report, stopLine, m_show, *m_state, *m_window, targets);
    // The random start needs the item's duration, known once it plays; it follows when the
    // player reports that, so that no handler waits inside another.
    if (m_show.options.randomStart()) {
        m_randomStart = RandomStart{report.location(), randomStartLine, timerLine, targets};
        return;
    }
    SwitchOnTimer(report, timerLine, m_show.options, cutTimer);
}

void ShowWindow::onPlayStateChange(int newState) {
    // Events from an unloaded window are ignored.
    if (!m_window->isLoaded())
        return;
    // An item given meanwhile (the B key) is not replaced by the retry.
    if (newState == PlayStateTransitioning)
        m_retry.stop();
    // A playing item tells the backoff that playing works again.
    if (newState == PlayStatePlaying)
        m_failures.played();
    // A failure is a player back at ready with a failure reason set.
    const bool failed = newState == PlayStateReady && !player().failureReason().isEmpty();
    // The pending start is cleared before its steps run. A playing item reports the change and
    // returns without advancing; an item at rest goes on to the advance below.
    if (m_randomStart && IsPlayingOrAtRest(newState)) {
        const RandomStart pending = *m_randomStart;
        m_randomStart.reset();
        ErrorReport report(m_show.services.dialogs, pending.location, m_show.owner);
        if (newState == PlayStatePlaying)
            MoveToRandomStart(report, pending.line, m_show, *m_state, *m_window, pending.targets);
        SwitchOnTimer(report, pending.timerLine, m_show.options, cutTimer);
        if (newState == PlayStatePlaying) {
            emit itemStateChanged();
            return;
        }
    }
    // Only a window in the several-windows role advances by itself, and only while that mode is
    // still chosen, since options are read live.
    if (m_role == Role::OneOfSeveral && m_show.options.severalWindowsMode()) {
        ErrorReport report = playStateReport();
        advanceByItself(report, failed);
    }
    emit itemStateChanged();
}

void ShowWindow::advanceByItself(ErrorReport& report, bool failed) {
    const int state = player().playState();
    const bool cut = state == PlayStateStopped && m_show.options.playLength();
    // Advances after the media ended, after a stop with play length on (the cut), or after a
    // failure; any other state returns here.
    if (state != PlayStateMediaEnded && !cut && !failed)
        return;
    // Only a failure can bring a wait. It is computed from the URL, the reason and the list count,
    // and it is recorded even when loop is off.
    const std::chrono::milliseconds wait =
        failed ? m_failures.failed(player().URL(), player().failureReason(),
                                   m_show.playList.count())
               : std::chrono::milliseconds(0);
    if (!m_show.options.loop()) {
        report.step(100, [&] { m_window->unload(); });
        return;
    }
    // A positive wait hands the next item to the retry timer; a zero wait plays it at once.
    if (wait.count() > 0)
        m_retry.start(wait);
    else
        playNextItem(report);
}

ErrorReport ShowWindow::playStateReport() {
    return ErrorReport(m_show.services.dialogs,
                       QStringLiteral("Form4.WindowsMediaPlayer1_PlayStateChange"), m_window);
}

void ShowWindow::playNextItem(ErrorReport& report) {
    std::int32_t position = 0;
    // Steps forward by the play order; the position is 0 when no order gives one.
    report.step(102, [&] {
        position = StepPosition(m_show.options, m_show.random, m_show.playList.count(),
                                m_state->inOrderPosition, +1)
                       .value_or(0);
    });
    // The old media is closed before the title, the current file and the new URL are set.
    report.step(104, [&] { player().closeMedia(); });
    report.step(106, [&] {
        m_window->setWindowTitle(QStringLiteral("Now playing ") + m_show.playList.item(position));
    });
    report.step(108, [&] { m_state->currentFile = m_show.playList.item(position); });
    report.step(110, [&] { player().setURL(m_show.playList.item(position)); });
    // The advance keeps the show's stop position and the window's own together.
    limitItem(report, 112, 120, 132, StopTargets{&playDuration, true, true});
}

void ShowWindow::cutAtStopPosition() {
    // The several-windows role watches its own playDuration; the single-window roles watch the
    // show's shared stop.
    StopAtPlayLength(cutTimer, m_window->isLoaded() ? &player() : nullptr,
                     m_role == Role::OneOfSeveral ? playDuration : m_state->stopAtSeconds);
}

void ShowWindow::requestStop() {
    // The flag is set before stopAsked is emitted, so receivers see the stop as requested.
    m_state->stopRequested = true;
    emit stopAsked();
}

void ShowWindow::onKey(int keyAscii) {
    ErrorReport report(m_show.services.dialogs,
                       m_window->objectName() + QStringLiteral(".Form_KeyPress"), m_window);
    if (keyAscii == kEscape) {
        stopFromKey(report, 100);
        return;
    }
    switch (QChar(keyAscii).toUpper().unicode()) {
    case u'Z':
        stepItem(report, 110, -1);
        break;
    case u'X':
        report.step(120, [&] { player().play(); });
        break;
    case u'C':
        report.step(122, [&] { player().pause(); });
        break;
    case u'V':
        stopFromKey(report, 124);
        break;
    case u'B':
        stepItem(report, 130, +1);
        break;
    default:
        break;
    }
}

void ShowWindow::stopFromKey(ErrorReport& report, int line) {
    bool allowed = false;
    // The three steps report at line, line + 2 and line + 4: ESC passes 100 and V passes 124.
    report.step(line, [&] { allowed = PasswordAllowsStop(m_window, m_show.services); });
    if (!allowed)
        return;
    report.step(line + 2, [&] { requestStop(); });
    report.step(line + 4, [&] { player().closeMedia(); });
}

// Unlike playNextItem, a key step neither closes the old media nor retitles the window.
void ShowWindow::stepItem(ErrorReport& report, int line, int direction) {
    std::int32_t position = 0;
    report.step(line, [&] {
        position = StepPosition(m_show.options, m_show.random, m_show.playList.count(),
                                m_state->inOrderPosition, direction)
                       .value_or(0);
    });
    report.step(line + 2, [&] { player().setURL(m_show.playList.item(position)); });
    report.step(line + 4, [&] { m_state->currentFile = m_show.playList.item(position); });
}

// The lock is read from the settings at click time. A click asks for the password only while the
// lock is on.
void ShowWindow::onClick() {
    // Without the lock a click does nothing.
    if (PasswordLockIsOn(m_show.services.settings) && AskPassword(m_window, m_show.services)) {
        requestStop();
        player().closeMedia();
    }
}

void ShowWindow::onClosing() {
    cutTimer.stop();
    m_retry.stop();
    // A fullscreen window only stops its timers. Other roles also request the stop as they close.
    if (m_role == Role::Fullscreen)
        return;
    ErrorReport report(m_show.services.dialogs, QStringLiteral("Form4.Form_QueryUnload"),
                       m_window);
    report.step(100, [&] { requestStop(); });
}

void ShowWindow::onResized() {
    // Also in the fullscreen mode: the window manager maximises the window after the show has
    // sized the player, and the player must follow.
    const ShowOptions& options = m_show.options;
    // Each role refits its player only in the modes checked here.
    if (m_role == Role::Fullscreen) {
        if (options.fullscreenMode() || options.sizeableMode())
            m_window->fitPlayer(200);
    } else if (options.sizeableMode() || options.severalWindowsMode()) {
        m_window->fitPlayer(750);
    }
}
