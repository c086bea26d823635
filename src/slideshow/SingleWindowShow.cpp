#include "slideshow/SingleWindowShow.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "playback/MediaPlayer.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/ShowWindowLink.h"

#include <QScreen>

namespace {

// "Form1.PushButton2_Click": Start Slideshow, whose loop this show is.
const QString kStartLocation = QStringLiteral("Form1.PushButton2_Click");
namespace start_label {
constexpr int kPickItem = 146;
constexpr FullscreenSetupLabels kFullscreenSetup{.url = 148,
                                                 .currentFile = 150,
                                                 .stretch = 152,
                                                 .sound = 154,
                                                 .transportBar = 156,
                                                 .playerSize = 158};
constexpr ItemLimitLabels kFullscreenLimit{
    .stop = {.playLength = 160, .pictureTime = 164},
    .randomStart = {.draw = 170, .seek = 172, .stop = {.playLength = 174, .pictureTime = 178}},
    .cutTimer = 182};
constexpr SizeableSetupLabels kSizeableSetup{.caption = 186,
                                             .currentFile = 188,
                                             .url = 190,
                                             .stretch = 192,
                                             .sound = 194,
                                             .playerWidth = 196};
constexpr ItemLimitLabels kSizeableLimit{
    .stop = {.playLength = 198, .pictureTime = 202},
    .randomStart = {.draw = 208, .seek = 210, .stop = {.playLength = 212, .pictureTime = 216}},
    .cutTimer = 220};
constexpr int kUnloadFullscreen = 224;
constexpr int kUnloadSizeable = 226;
} // namespace start_label

// "Form4.Form_QueryUnload": the sizeable window closes.
const QString kSizeableClosingLocation = QStringLiteral("Form4.Form_QueryUnload");
constexpr int kClosingRequestsStop = 100;

bool FullscreenItemOver(int state) {
    return state == PlayStateReady || state == PlayStateStopped;
}

bool SizeableItemOver(int state) {
    return FullscreenItemOver(state) || state == PlayStateUndefined;
}

} // namespace

SingleWindowShow::SingleWindowShow(const ShowContext& show, ShowWindowList& windows,
                                   QObject* parent)
    : Show(show, windows, parent), m_failures(show.failureWaits) {
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &SingleWindowShow::checkItem);
}

void SingleWindowShow::start() {
    m_looping = m_show.options.loop();
    playNext();
}

PlayerWindow* SingleWindowShow::currentWindow() const {
    return isOpen(m_current) ? &window(*m_current) : nullptr;
}

void SingleWindowShow::playListReplaced(const PlayListChange& change) {
    Show::playListReplaced(change);
    m_order.follow(change);
    // A show that plays the list once ends when it has played as many items as the list holds:
    // the count becomes the positions of the new list done before the current item, which
    // counts when it ends.
    if (!m_looping && m_phase != Phase::Over)
        m_played = m_order.positionsDone(m_show.options) - 1;
}

void SingleWindowShow::stopRequested() {
    queueCheck();
}

std::int32_t SingleWindowShow::watchedStop(const Pane&) const {
    return m_state->stopAtSeconds;
}

bool SingleWindowShow::isOpen(const Pane* pane) const {
    return pane && pane->link && window(*pane).isLoaded();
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
        report.step(start_label::kPickItem, [&] {
            // Played once, random order plays every item once anyway.
            if (const auto shuffled = m_looping ? shuffledPosition(m_current) : std::nullopt)
                m_position = *shuffled;
            else
                picked = m_order.pick(options, m_show.random, list.count(), !m_looping, m_position,
                                      m_show.inOrderPosition);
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
    Pane& pane = paneFor(fullscreen);
    m_current = &pane;
    m_phase = Phase::Playing;
    PlayerWindow& shown = window(pane);
    shown.showInFront();
    if (fullscreen) {
        m_given = FullscreenSetup(report, start_label::kFullscreenSetup, m_show, *m_state, shown,
                                  m_position);
        limitItem(report, pane, start_label::kFullscreenLimit, false);
    } else {
        m_given =
            SizeableSetup(report, start_label::kSizeableSetup, m_show, *m_state, shown, m_position);
        limitItem(report, pane, start_label::kSizeableLimit, false);
    }
    countTowardsPass();
    if (m_given && (m_looping || m_played + 1 < m_show.playList.count()))
        prepareNextInOrder(pane);
    queueCheck();
}

Show::Pane& SingleWindowShow::paneFor(bool fullscreen) {
    Pane*& pane = fullscreen ? m_fullscreen : m_sizeable;
    if (isOpen(pane))
        return *pane;
    PlayerWindow* playerWindow =
        fullscreen ? static_cast<PlayerWindow*>(new FullscreenPlayerWindow(m_show.services))
                   : new SizeablePlayerWindow(m_show.services);
    pane = &attach(playerWindow, std::make_unique<Pane>());
    // Placed before it is first shown, so that it opens on the show's monitor.
    if (const QScreen* screen = ShowScreen(m_show.options)) {
        if (fullscreen)
            playerWindow->fillMonitor(screen->geometry());
        else
            playerWindow->placeCentred(screen->availableGeometry());
    }
    return *pane;
}

void SingleWindowShow::itemStateChanged(Pane& pane, int newState) {
    if (!boxOpen())
        takeRandomStart(pane, newState);
    queueCheck();
}

void SingleWindowShow::boxesClosed() {
    // Once the code that opened the box has gone on: it may give an item yet.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (boxOpen())
                return;
            if (isOpen(m_current))
                takeRandomStart(*m_current, player(*m_current).playState());
            checkItem();
        },
        Qt::QueuedConnection);
}

void SingleWindowShow::closing(Pane& pane) {
    // The fullscreen window's show ends by the window's going, not by a request.
    if (&pane == m_sizeable) {
        ErrorReport report(m_show.services.dialogs, kSizeableClosingLocation, &window(pane));
        report.step(kClosingRequestsStop, [&] { requestStop(); });
    }
    queueCheck();
}

void SingleWindowShow::resized(Pane& pane) {
    // Also in the fullscreen mode: the window manager maximises the window after the show has
    // sized the player, and the player must follow.
    const ShowOptions& options = m_show.options;
    if (&pane == m_fullscreen) {
        if (options.fullscreenMode() || options.sizeableMode())
            window(pane).fitPlayer(200);
    } else if (options.sizeableMode() || options.severalWindowsMode()) {
        window(pane).fitPlayer(750);
    }
}

void SingleWindowShow::queueCheck() {
    // Looked at once the handler that changed something has returned, as a loop waiting on the
    // event queue would.
    QMetaObject::invokeMethod(this, &SingleWindowShow::checkItem, Qt::QueuedConnection);
}

void SingleWindowShow::checkItem() {
    if (boxOpen())
        return;
    const bool windowOpen = isOpen(m_current);
    if (m_phase == Phase::Pausing) {
        if (!windowOpen || m_state->stopRequested) {
            m_pause.stop();
            finish();
        } else if (!m_pause.isActive()) {
            ++m_played;
            playNext();
        }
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
    const MediaPlayer& current = player(*m_current);
    const int state = current.playState();
    const bool over =
        m_current == m_fullscreen ? FullscreenItemOver(state) : SizeableItemOver(state);
    if (m_current->randomStart || !over)
        return;
    afterItem(current.failureReason().isEmpty() ? ItemOutcome::Played : ItemOutcome::Failed);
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
        const MediaPlayer& current = player(*m_current);
        const auto wait =
            m_failures.failed(current.URL(), current.failureReason(), m_show.playList.count());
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
    const std::pair<int, Pane*> panes[] = {{start_label::kUnloadFullscreen, m_fullscreen},
                                           {start_label::kUnloadSizeable, m_sizeable}};
    for (const auto& [label, pane] : panes) {
        if (isOpen(pane))
            report.step(label, [&] { window(*pane).unload(); });
    }
    m_current = nullptr;
    emit finished();
}
