/*
 * Runs one lane per monitor, the show's monitor first and one for each further screen. Each lane
 * goes through Picking, Playing, sometimes Pausing, and Over. playNext picks a position and
 * giveItem hands it to the pane of the current mode. Player state changes, closings and stop
 * requests then queue checkItem, which passes an ended item to afterItem to play the next, pause
 * after failures or end. A stop ends every lane, and finished is emitted once all lanes are Over.
 * No check runs while a box is open; boxesClosed resumes them.
 */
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
// Labels for the steps of the start loop, given to ErrorReport and to the setup and limit helpers.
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

SingleWindowShow::Lane::Lane(QScreen* fixedMonitor, BackoffWaits waits)
    : fixedMonitor(fixedMonitor), main(fixedMonitor == nullptr), failures(waits) {
    // One shot per failure wait: checkItem treats a timer that is no longer active as the end of
    // the pause.
    pause.setSingleShot(true);
}

SingleWindowShow::SingleWindowShow(const ShowContext& show, ShowWindowList& windows,
                                   QObject* parent)
    : Show(show, windows, parent) {
    m_lanes.push_back(std::make_unique<Lane>(nullptr, show.failureWaits));
    const QList<QScreen*> screens = ShowScreens(show.options);
    // Each screen after the first gets a lane fixed to it; the main lane stays first, as front()
    // relies on.
    for (qsizetype other = 1; other < screens.size(); ++other)
        m_lanes.push_back(std::make_unique<Lane>(screens[other], show.failureWaits));
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        connect(&lane->pause, &QTimer::timeout, this, [this, &lane = *lane] { checkItem(lane); });
}

SingleWindowShow::~SingleWindowShow() = default;

void SingleWindowShow::start() {
    // The loop option is read once, here; a change made while the show plays is not seen.
    m_looping = m_show.options.loop();
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        playNext(*lane);
}

void SingleWindowShow::continueInOrderAfter(std::int32_t position) {
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        lane->order.continueAfter(position);
}

PlayerWindow* SingleWindowShow::currentWindow() const {
    const Pane* current = m_lanes.front()->current;
    return isOpen(current) ? &window(*current) : nullptr;
}

void SingleWindowShow::playListReplaced(const PlayListChange& change) {
    Show::playListReplaced(change);
    // Example for a show played once: with 3 positions of the new list done, played becomes 2, and
    // the current item's end brings it to 3.
    for (const std::unique_ptr<Lane>& lane : m_lanes) {
        lane->order.follow(change);
        // A show that plays the list once ends when it has played as many items as the list
        // holds: the count becomes the positions of the new list done before the current item,
        // which counts when it ends.
        if (!m_looping && lane->phase != Phase::Over)
            lane->played = lane->order.positionsDone(m_show.options) - 1;
    }
}

void SingleWindowShow::stopRequested() {
    queueCheck();
}

std::int32_t SingleWindowShow::watchedStop(const Pane& pane) const {
    // With more than one lane each pane keeps its own stop position; with one lane, every pane
    // uses the show state's.
    return eachWindowCutsOnItsOwn() ? pane.ownStop : m_state->stopAtSeconds;
}

std::int32_t& SingleWindowShow::showStopPosition(Pane& pane) {
    return eachWindowCutsOnItsOwn() ? pane.ownStop : m_state->stopAtSeconds;
}

bool SingleWindowShow::isOpen(const Pane* pane) const {
    // Closed once the pane has lost its link or its window is no longer loaded.
    return pane && pane->link && window(*pane).isLoaded();
}

const QScreen* SingleWindowShow::monitorOf(const Lane& lane) const {
    // The main lane asks the options at each call, so a monitor chosen between items applies to
    // the next one; a fixed lane's QPointer gives none once its screen is gone.
    return lane.main ? ShowScreen(m_show.options) : lane.fixedMonitor.data();
}

void SingleWindowShow::playNext(Lane& lane) {
    lane.phase = Phase::Picking;
    const ShowOptions& options = m_show.options;
    const PlayList& list = m_show.playList;
    ErrorReport report(m_show.services.dialogs, kStartLocation, m_show.owner);
    // Played once, the lane stops after as many items as the list holds: with 4 items, the loop
    // ends when played reaches 4.
    while (!m_state->stopRequested && (m_looping || lane.played < list.count())) {
        const bool fullscreen = options.fullscreenMode();
        // Another monitor plays only while the fullscreen mode is chosen.
        const bool single = fullscreen || (lane.main && options.sizeableMode());
        // A looping show with nothing left to play, or no single window to play it in, ends.
        if (m_looping && (list.count() == 0 || !single))
            break;
        // Another monitor's lane has nothing to do outside the fullscreen mode.
        if (!lane.main && !single)
            break;
        bool picked = true;
        report.step(start_label::kPickItem, [&] {
            // A pick drawn ahead for the current pane is used before a new draw.
            const auto ahead = lane.current ? takeAheadPick(*lane.current) : std::nullopt;
            if (ahead)
                lane.position = *ahead;
            else
                picked = pick(lane, lane.position);
        });
        // Nothing left to draw: every position the list holds now has played.
        if (!picked)
            break;
        // A given item leaves the loop; the lane goes on when the queued check finds the item
        // over.
        if (single) {
            giveItem(lane, report, fullscreen);
            return;
        }
        // Played once in neither mode, the main lane counts each pick without showing it, so the
        // loop runs to the end of the list.
        ++lane.played;
    }
    // A stop ends every lane; running out of items, or of a window to play in, ends only this one.
    if (m_state->stopRequested)
        finish();
    else
        endLane(lane);
}

void SingleWindowShow::giveItem(Lane& lane, ErrorReport& report, bool fullscreen) {
    Pane& pane = paneFor(lane, fullscreen);
    lane.current = &pane;
    lane.phase = Phase::Playing;
    PlayerWindow& shown = window(pane);
    shown.showInFront();
    if (fullscreen) {
        lane.given = FullscreenSetup(report, start_label::kFullscreenSetup, m_show, *m_state, shown,
                                     monitorOf(lane), lane.position);
        limitItem(report, pane, start_label::kFullscreenLimit, false);
    } else {
        lane.given = SizeableSetup(report, start_label::kSizeableSetup, m_show, *m_state, shown,
                                   lane.position);
        limitItem(report, pane, start_label::kSizeableLimit, false);
    }
    countTowardsPass();
    // A failed setup prepares nothing; the queued check then finds given false and moves on as
    // NotGiven.
    if (lane.given)
        prepareNext(lane, pane);
    queueCheck();
}

void SingleWindowShow::givenByKey(Pane& pane) {
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        if (lane->current == &pane)
            prepareNext(*lane, pane);
}

void SingleWindowShow::prepareNext(Lane& lane, Pane& pane) {
    // Example: with 5 items, played 4 means the current item is the last, so nothing is prepared.
    if (!m_looping && lane.played + 1 >= m_show.playList.count())
        return;
    // Other monitors' lanes draw from the same source at their own times: a pick drawn ahead
    // there would change which item each lane gets.
    if (m_show.options.randomOrder() && m_lanes.size() == 1)
        drawAhead(pane, lane.order,
                  [this, &lane](std::int32_t& position) { return pick(lane, position); });
    else
        prepareNextInOrder(pane);
}

bool SingleWindowShow::pick(Lane& lane, std::int32_t& position) {
    // Played once, random order plays every item once anyway.
    if (const auto shuffled = m_looping ? shuffledPosition(lane.current) : std::nullopt) {
        position = *shuffled;
        return true;
    }
    // With !m_looping the order can run out and return false, which ends the loop in playNext.
    return lane.order.pick(m_show.options, m_show.random, m_show.playList.count(), !m_looping,
                           position, m_show.inOrderPosition);
}

Show::Pane& SingleWindowShow::paneFor(Lane& lane, bool fullscreen) {
    // A reference to the lane's own slot, so a new pane is stored in the lane.
    Pane*& pane = fullscreen ? lane.fullscreen : lane.sizeable;
    // An open window is reused; a closed one is replaced by a new window and pane.
    if (isOpen(pane))
        return *pane;
    PlayerWindow* playerWindow =
        fullscreen ? static_cast<PlayerWindow*>(new FullscreenPlayerWindow(m_show.services))
                   : new SizeablePlayerWindow(m_show.services);
    pane = &attach(playerWindow, std::make_unique<Pane>());
    // Placed before it is first shown, so that it opens on its monitor.
    if (const QScreen* screen = monitorOf(lane)) {
        if (fullscreen)
            playerWindow->fillMonitor(screen->geometry());
        else
            playerWindow->placeCentred(screen->availableGeometry());
    }
    return *pane;
}

void SingleWindowShow::itemStateChanged(Pane& pane, int newState) {
    // While a box is open the random start waits; boxesClosed takes it up with the player's state
    // at that time.
    if (!boxOpen())
        takeRandomStart(pane, newState);
    queueCheck();
}

void SingleWindowShow::boxesClosed() {
    // Once the code that opened the box has gone on: it may give an item yet.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Another box may have opened before this queued call runs.
            if (boxOpen())
                return;
            for (const std::unique_ptr<Lane>& lane : m_lanes) {
                if (isOpen(lane->current))
                    takeRandomStart(*lane->current, player(*lane->current).playState());
            }
            checkItems();
        },
        Qt::QueuedConnection);
}

void SingleWindowShow::closing(Pane& pane) {
    // The fullscreen window's show ends by the window's going, not by a request.
    if (&pane == m_lanes.front()->sizeable) {
        ErrorReport report(m_show.services.dialogs, kSizeableClosingLocation, &window(pane));
        report.step(kClosingRequestsStop, [&] { requestStop(); });
    }
    queueCheck();
}

void SingleWindowShow::resized(Pane& pane) {
    // Also in the fullscreen mode: the window manager maximises the window after the show has
    // sized the player, and the player must follow.
    const ShowOptions& options = m_show.options;
    // Every other pane fits its player only in the fullscreen or sizeable mode; the main sizeable
    // pane also does so in the several-windows mode.
    if (&pane != m_lanes.front()->sizeable) {
        if (options.fullscreenMode() || options.sizeableMode())
            window(pane).fitPlayer(200);
    } else if (options.sizeableMode() || options.severalWindowsMode()) {
        window(pane).fitPlayer(750);
    }
}

void SingleWindowShow::queueCheck() {
    // Looked at once the handler that changed something has returned, as a loop waiting on the
    // event queue would.
    QMetaObject::invokeMethod(this, &SingleWindowShow::checkItems, Qt::QueuedConnection);
}

void SingleWindowShow::checkItems() {
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        checkItem(*lane);
}

void SingleWindowShow::checkItem(Lane& lane) {
    // Nothing is decided while a box is open; boxesClosed checks again once they are all closed.
    if (boxOpen())
        return;
    const bool windowOpen = isOpen(lane.current);
    // A pause ends when its timer has run out, and the failed item then counts as played; a closed
    // window or a stop ends the show.
    if (lane.phase == Phase::Pausing) {
        if (!windowOpen || m_state->stopRequested) {
            lane.pause.stop();
            finish();
        } else if (!lane.pause.isActive()) {
            ++lane.played;
            playNext(lane);
        }
        return;
    }
    // Picking and Over lanes have nothing to check.
    if (lane.phase != Phase::Playing)
        return;
    if (!windowOpen) {
        afterItem(lane, ItemOutcome::WindowClosed);
        return;
    }
    if (m_state->stopRequested) {
        finish();
        return;
    }
    if (!lane.given) {
        afterItem(lane, ItemOutcome::NotGiven);
        return;
    }
    const MediaPlayer& current = player(*lane.current);
    const int state = current.playState();
    const bool over =
        lane.current == lane.fullscreen ? FullscreenItemOver(state) : SizeableItemOver(state);
    // An item whose pane still has randomStart set is not judged yet.
    if (lane.current->randomStart || !over)
        return;
    // A player that is over with no failure reason has played; any reason counts as a failure.
    afterItem(lane, current.failureReason().isEmpty() ? ItemOutcome::Played : ItemOutcome::Failed);
}

void SingleWindowShow::afterItem(Lane& lane, ItemOutcome outcome) {
    // A looping show that cannot give its window an item would report that without end.
    if (outcome == ItemOutcome::WindowClosed || (m_looping && outcome == ItemOutcome::NotGiven)) {
        finish();
        return;
    }
    if (outcome == ItemOutcome::Played)
        lane.failures.played();
    if (outcome == ItemOutcome::Failed) {
        const MediaPlayer& current = player(*lane.current);
        const auto wait =
            lane.failures.failed(current.URL(), current.failureReason(), m_show.playList.count());
        // The files may come back (a stick plugged in again): the show goes on, slowly.
        if (m_looping && wait.count() > 0) {
            lane.phase = Phase::Pausing;
            lane.pause.start(wait);
            return;
        }
    }
    // Every other outcome counts the item and plays the next, including a failure in a show played
    // once or one with no wait due.
    ++lane.played;
    playNext(lane);
}

// endLane skips lanes already Over, and only the call that ends the last lane emits finished, so
// it goes out once.
void SingleWindowShow::finish() {
    for (const std::unique_ptr<Lane>& lane : m_lanes)
        endLane(*lane);
}

void SingleWindowShow::endLane(Lane& lane) {
    if (lane.phase == Phase::Over)
        return;
    lane.phase = Phase::Over;
    ErrorReport report(m_show.services.dialogs, kStartLocation, m_show.owner);
    // The lane's fullscreen and sizeable windows are each unloaded as their own reported step.
    const std::pair<int, Pane*> panes[] = {{start_label::kUnloadFullscreen, lane.fullscreen},
                                           {start_label::kUnloadSizeable, lane.sizeable}};
    for (const auto& [label, pane] : panes) {
        if (isOpen(pane))
            report.step(label, [&] { window(*pane).unload(); });
    }
    lane.current = nullptr;
    for (const std::unique_ptr<Lane>& other : m_lanes)
        if (other->phase != Phase::Over)
            return;
    emit finished();
}
