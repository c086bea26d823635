#include "slideshow/SingleWindowShow.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/ShowWindow.h"
#include "slideshow/ShowWindowList.h"

#include <QScreen>

namespace {

const QString kStartLocation = QStringLiteral("Form1.PushButton2_Click");

bool FullscreenItemOver(int state) {
    return state == PlayStateReady || state == PlayStateStopped;
}

bool SizeableItemOver(int state) {
    return FullscreenItemOver(state) || state == PlayStateUndefined;
}

} // namespace

SingleWindowShow::SingleWindowShow(const ShowContext& show, ShowWindowList& windows,
                                   QObject* parent)
    : QObject(parent), m_show(show), m_windows(windows), m_state(std::make_shared<ShowState>()) {
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        ++m_played;
        playNext();
    });
}

void SingleWindowShow::start() {
    m_looping = m_show.options.loop();
    playNext();
}

void SingleWindowShow::requestStop() {
    m_state->stopRequested = true;
    queueCheck();
}

void SingleWindowShow::playNext() {
    m_phase = Phase::Picking;
    const ShowOptions& options = m_show.options;
    const PlayList& list = m_show.playList;
    ErrorReport report(m_show.services.dialogs, kStartLocation, m_show.owner);
    while (!m_state->stopRequested && (m_looping || m_played < list.count())) {
        const bool fullscreen = options.fullscreenMode();
        const bool single = fullscreen || options.sizeableMode();
        // A looping show with nothing left to play, or no single window to play it in, ends.
        if (m_looping && (list.count() == 0 || !single))
            break;
        bool picked = true;
        report.step(146, [&] {
            picked = m_order.pick(options, m_show.random, list.count(), !m_looping, m_position,
                                  m_state->inOrderPosition);
        });
        // Nothing left to draw: every position the list holds now has played.
        if (!picked)
            break;
        if (single) {
            giveItem(report, fullscreen);
            return;
        }
        ++m_played;
    }
    finish();
}

void SingleWindowShow::giveItem(ErrorReport& report, bool fullscreen) {
    ShowWindow* window = windowFor(fullscreen);
    m_current = window;
    m_phase = Phase::Playing;
    window->window().showInFront();
    const int line = fullscreen ? 148 : 186;
    m_given = fullscreen
                  ? FullscreenSetup(report, line, m_show, *m_state, window->window(), m_position)
                  : SizeableSetup(report, line, m_show, *m_state, window->window(), m_position);
    window->limitItem(report, line + 12, line + 22, line + 34, StopTargets{});
    queueCheck();
}

ShowWindow* SingleWindowShow::windowFor(bool fullscreen) {
    QPointer<ShowWindow>& window = fullscreen ? m_fullscreen : m_sizeable;
    if (window && window->window().isLoaded())
        return window;
    PlayerWindow* playerWindow =
        fullscreen ? static_cast<PlayerWindow*>(new FullscreenPlayerWindow(m_show.services))
                   : new SizeablePlayerWindow(m_show.services);
    window = new ShowWindow(m_show, m_state, playerWindow,
                            fullscreen ? ShowWindow::Role::Fullscreen : ShowWindow::Role::Sizeable);
    connect(window, &ShowWindow::itemStateChanged, this, &SingleWindowShow::queueCheck);
    connect(window, &ShowWindow::stopAsked, this, &SingleWindowShow::queueCheck);
    connect(playerWindow, &PlayerWindow::closing, this, &SingleWindowShow::queueCheck);
    m_windows.add(window);
    // Placed before it is first shown, so that it opens on the show's monitor.
    if (const QScreen* screen = ShowScreen(m_show.options)) {
        if (fullscreen)
            playerWindow->fillMonitor(screen->geometry());
        else
            playerWindow->placeCentred(screen->availableGeometry());
    }
    return window;
}

void SingleWindowShow::queueCheck() {
    // Looked at once the handler that changed something has returned, as a loop waiting on the
    // event queue would.
    QMetaObject::invokeMethod(this, &SingleWindowShow::checkItem, Qt::QueuedConnection);
}

void SingleWindowShow::checkItem() {
    const bool windowOpen = m_current && m_current->window().isLoaded();
    if (m_phase == Phase::Pausing && (!windowOpen || m_state->stopRequested)) {
        m_pause.stop();
        finish();
        return;
    }
    if (m_phase != Phase::Playing)
        return;
    if (!windowOpen) {
        afterItem(ItemOutcome::WindowClosed);
        return;
    }
    if (m_state->stopRequested) {
        finish();
        return;
    }
    if (!m_given) {
        afterItem(ItemOutcome::NotGiven);
        return;
    }
    const MediaPlayer& player = m_current->player();
    const int state = player.playState();
    const bool over =
        m_current == m_fullscreen ? FullscreenItemOver(state) : SizeableItemOver(state);
    if (m_current->randomStartPending() || !over)
        return;
    afterItem(player.failureReason().isEmpty() ? ItemOutcome::Played : ItemOutcome::Failed);
}

void SingleWindowShow::afterItem(ItemOutcome outcome) {
    // A looping show that cannot give its window an item would report that without end.
    if (outcome == ItemOutcome::WindowClosed || (m_looping && outcome == ItemOutcome::NotGiven)) {
        finish();
        return;
    }
    if (outcome == ItemOutcome::Played)
        m_failures.played();
    if (outcome == ItemOutcome::Failed) {
        const MediaPlayer& player = m_current->player();
        const auto wait =
            m_failures.failed(player.URL(), player.failureReason(), m_show.playList.count());
        // The files may come back (a stick plugged in again): the show goes on, slowly.
        if (m_looping && wait.count() > 0) {
            m_phase = Phase::Pausing;
            m_pause.start(wait);
            return;
        }
    }
    ++m_played;
    playNext();
}

void SingleWindowShow::finish() {
    if (m_phase == Phase::Over)
        return;
    m_phase = Phase::Over;
    ErrorReport report(m_show.services.dialogs, kStartLocation, m_show.owner);
    const std::pair<int, ShowWindow*> windows[] = {{224, m_fullscreen}, {226, m_sizeable}};
    for (const auto& [line, window] : windows) {
        if (window && window->window().isLoaded())
            report.step(line, [&] { window->window().unload(); });
    }
    m_current = nullptr;
    emit finished();
}
