/*
 * Connects the desktop's media controls to the slideshow in both directions. A command from the
 * controls runs on a later turn of the event loop. There it becomes a show key sent to one chosen
 * player window or, when no show runs there, a start of the show. Each change of show, play list,
 * focused window, given item or player state calls publish, which rebuilds the whole state from
 * the chosen window. m_given keeps each player's item number and, once known, its length.
 */
#include "app/ShowMediaControls.h"

#include "app/MainWindow.h"
#include "medialist/MediaListController.h"
#include "medialist/PlayList.h"
#include "playback/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/Show.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>

namespace {

// PlayPause pauses a player that is playing or between items and plays any other, so a paused
// player gets 'X' and a playing one gets 'C'.
int keyFor(MediaCommand command, int playState) {
    switch (command) {
    case MediaCommand::Next:
        return 'B';
    case MediaCommand::Previous:
        return 'Z';
    case MediaCommand::Play:
        return 'X';
    case MediaCommand::Pause:
        return 'C';
    case MediaCommand::Stop:
        return 'V';
    case MediaCommand::PlayPause:
        break;
    }
    const bool playing = playState == PlayStatePlaying || playState == PlayStateTransitioning;
    return playing ? 'C' : 'X';
}

// Any state other than paused, playing or transitioning counts as playing unless the show has a
// stop requested.
PlaybackStatus statusOf(int playState, bool stopRequested) {
    switch (playState) {
    case PlayStatePaused:
        return PlaybackStatus::Paused;
    case PlayStatePlaying:
    case PlayStateTransitioning:
        return PlaybackStatus::Playing;
    default:
        // Between two items a show plays on.
        return stopRequested ? PlaybackStatus::Stopped : PlaybackStatus::Playing;
    }
}

// Rounds to the nearest microsecond, so 2.0000004 s gives 2000000 µs.
std::chrono::microseconds microseconds(double seconds) {
    return std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

} // namespace

ShowMediaControls::ShowMediaControls(MainWindow& window, const MediaControlsFactory& makeControls,
                                     QObject* parent)
    : QObject(parent), m_window(window), m_slideshow(window.slideshow()) {
    connect(&m_slideshow, &SlideshowController::itemGiven, this,
            [this](MediaPlayer* player) { itemGiven(player); });
    connect(&m_slideshow, &SlideshowController::showRunningChanged, this, [this](bool running) {
        // Players gone with their windows may leave their addresses to new ones.
        if (!running)
            m_given.clear();
        // Publishing after the clear means the controls stop showing an item once the show ends.
        publish();
    });
    connect(&window.mediaLists(), &MediaListController::playListRebuilt, this,
            &ShowMediaControls::publish);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ShowMediaControls::focusChanged);
    // publish() does nothing while m_controls is empty, so any signal handled before this line
    // reports nothing.
    m_controls = makeControls(*this);
    publish();
}

ShowMediaControls::~ShowMediaControls() = default;

// Only Stop can be refused here. Any other command is accepted at once, and an empty optional
// tells the caller there is no refusal.
MediaControlHandler::Refusal ShowMediaControls::command(MediaCommand command) {
    if (command == MediaCommand::Stop && m_window.passwordLock())
        return QStringLiteral("The password lock is on: the show ends only with the password, "
                              "in its window.");
    QTimer::singleShot(0, this, [this, command] { carryOut(command); });
    return std::nullopt;
}

void ShowMediaControls::carryOut(MediaCommand command) {
    PlayerWindow* window = commandWindow();
    // With no show in the chosen window, only Play and PlayPause do anything, and only when the
    // play list holds at least one item.
    if (window && m_slideshow.showOf(*window)) {
        window->giveCommandKey(keyFor(command, window->player->playState()));
        return;
    }
    const bool starts = command == MediaCommand::Play || command == MediaCommand::PlayPause;
    if (starts && somethingToPlay())
        m_window.startSlideshow();
}

void ShowMediaControls::raise() {
    // Clears only the minimized bit, so a maximized or fullscreen state survives the raise.
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

MediaControlHandler::Refusal ShowMediaControls::quit() {
    if (m_window.passwordLock())
        return QStringLiteral("The password lock is on: the program closes only with the "
                              "password, in its window.");
    // The close is queued like a command, so the caller gets its answer before any close path
    // runs.
    QTimer::singleShot(0, &m_window, &QWidget::close);
    return std::nullopt;
}

std::chrono::microseconds ShowMediaControls::position() const {
    const PlayerWindow* window = commandWindow();
    return window ? microseconds(window->player->currentPosition()) : std::chrono::microseconds(0);
}

// Chooses the single show window if there is one. Otherwise it takes the last focused window while
// it is still loaded; the QPointer turns null if that window is deleted. Failing both, it takes
// the last loaded window, or returns null when none is loaded.
PlayerWindow* ShowMediaControls::commandWindow() const {
    if (PlayerWindow* single = m_slideshow.singleShowWindow())
        return single;
    const QList<PlayerWindow*> windows = m_slideshow.loadedWindows();
    if (m_lastActive && windows.contains(m_lastActive))
        return m_lastActive;
    return windows.isEmpty() ? nullptr : windows.last();
}

bool ShowMediaControls::somethingToPlay() const {
    return m_window.mediaLists().playList().count() > 0;
}

void ShowMediaControls::itemGiven(MediaPlayer* player) {
    // Checking m_given first keeps a player that is given a second item to one connection, so each
    // state change publishes once.
    if (!m_given.contains(player))
        connect(player, &MediaPlayer::PlayStateChange, this,
                [this, player](int newState) { playerStateChanged(player, newState); });
    // Numbers count up over every item given, so the third give is item 3. The length starts
    // unknown again for the new item.
    m_given.insert(player, GivenItem{++m_itemsGiven, std::nullopt});
    publish();
}

void ShowMediaControls::playerStateChanged(MediaPlayer* player, int newState) {
    const auto given = m_given.find(player);
    // Its length is known once it plays.
    if (given != m_given.end() && newState == PlayStatePlaying && !given->length &&
        player->duration() > 0)
        given->length = microseconds(player->duration());
    publish();
}

void ShowMediaControls::focusChanged(QWindow* focused) {
    for (PlayerWindow* window : m_slideshow.loadedWindows())
        if (focused && window->windowHandle() == focused) {
            m_lastActive = window;
            publish();
        }
}

void ShowMediaControls::publish() {
    if (m_controls)
        m_controls->publish(currentState());
}

MediaControlState ShowMediaControls::currentState() const {
    MediaControlState state;
    PlayerWindow* window = commandWindow();
    const Show* show = window ? m_slideshow.showOf(*window) : nullptr;
    state.canPlay = show || somethingToPlay();
    // Without a show, every field except canPlay keeps its default value.
    if (!show)
        return state;
    state.canGoNext = state.canGoPrevious = state.canPause = true;
    const MediaPlayer& player = *window->player;
    state.status = statusOf(player.playState(), show->state()->stopRequested);
    // A player never given an item through itemGiven publishes no item.
    if (const auto given = m_given.find(&player); given != m_given.end())
        state.item = MediaControlItem{player.URL(), given->number, given->length};
    return state;
}
