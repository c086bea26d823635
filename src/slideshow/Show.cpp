/*
 * Holds what every play mode of a running show shares: player windows are attached as Panes, and
 * each window's state changes, keys, clicks, closing and resizes arrive through its ShowWindowLink
 * and go to the mode's virtual handlers. Each pane has a one-second cut timer checked against the
 * stop position the mode watches. Item limits are written once an item is given. With random start
 * they wait in the pane until takeRandomStart sees the player play or rest. In random order one
 * pick per show can be drawn ahead, with a snapshot that undoes the draw if the pick is taken by
 * another pane or goes stale.
 */
#include "slideshow/Show.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "playback/MediaPlayer.h"
#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayLengthTimer.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/ShowWindowLink.h"
#include "slideshow/ShowWindowList.h"

#include <QSet>

namespace {

// ASCII code of the Escape key, compared with the raw key code before letters are upper-cased.
constexpr int kEscape = 27;

// "FormN.Form_KeyPress" of a player window.
namespace key_label {
// Report labels for the three steps of a stop key: the password check, the stop request and
// closing the window's player. ESC and V differ only in these labels.
constexpr StopKeyLabels kEscape{.allowed = 100, .requestStop = 102, .closeMedia = 104};
// Report labels for the three steps of a step key: choosing the position, giving its item to the
// player and recording it as the current file.
constexpr StepKeyLabels kPrevious{.position = 110, .url = 112, .currentFile = 114};
constexpr int kPlay = 120;
constexpr int kPause = 122;
constexpr StopKeyLabels kStop{.allowed = 124, .requestStop = 126, .closeMedia = 128};
constexpr StepKeyLabels kNext{.position = 130, .url = 132, .currentFile = 134};
} // namespace key_label

} // namespace

// The show creates its own ShowState and shares it through state(). Dialogs::boxesClosed reaches
// the mode's boxesClosed, so a show waiting at a message box goes on.
Show::Show(const ShowContext& show, ShowWindowList& windows, QObject* parent)
    : QObject(parent), m_show(show), m_windows(windows), m_state(std::make_shared<ShowState>()) {
    connect(&show.services.dialogs, &Dialogs::boxesClosed, this, &Show::boxesClosed);
}

Show::~Show() = default;

bool Show::boxOpen() const {
    return m_show.services.dialogs.boxOpen();
}

// The flag is set before the mode's hook runs, so the hook and anything it triggers already see
// the stop as requested.
void Show::requestStop() {
    m_state->stopRequested = true;
    stopRequested();
}

// Counts items given since the last pass ended. With 3 items, the third call emits passEnded and
// resets to 0, so the fourth call counts 1. With an empty list every call emits, since 1 is not
// below 0.
void Show::countTowardsPass() {
    if (++m_givenInPass < m_show.playList.count())
        return;
    m_givenInPass = 0;
    emit passEnded();
}

void Show::prepareNextInOrder(const Pane& pane) {
    const std::int32_t count = m_show.playList.count();
    // Prepares only in order, with a non-empty list and a window still linked; the item prepared
    // is the one after the last in-order position.
    if (m_show.options.inOrder() && count > 0 && pane.link)
        player(pane).prepare(m_show.playList.item(NextInOrder(m_show.inOrderPosition, count)));
}

void Show::drawAhead(Pane& pane, PlayOrder& order, std::function<bool(std::int32_t&)> draw) {
    // While a random start still waits, the draw is put off into afterRandomStart, which
    // takeRandomStart runs after clearing randomStart. The deferred call then passes this check.
    // The pane and order captured by reference must outlive the wait.
    if (pane.randomStart) {
        pane.afterRandomStart = [this, &pane, &order, draw = std::move(draw)] {
            drawAhead(pane, order, draw);
        };
        return;
    }
    // Only one pick is kept per show, so an earlier one, even for another pane, is undone first
    // and its draw does not stay spent.
    dropAheadPick();
    // The random source, the shuffled passes and the order are copied into the lambda before
    // drawing; running it assigns them back, which restores the state from before the draw.
    std::function<void()> undo = [this, random = m_show.random, shuffled = m_shuffled, &order,
                                  before = order] {
        m_show.random = random;
        m_shuffled = shuffled;
        order = before;
    };
    std::int32_t position = 0;
    // When there is nothing to draw, the state is restored at once and no pick is kept.
    if (!draw(position)) {
        undo();
        return;
    }
    // The list count and the no-repeats option are recorded so that takeAheadPick can tell whether
    // the pick still fits.
    m_ahead = AheadPick{&pane, position, m_show.playList.count(),
                        m_show.options.shuffleWithoutRepeats(), std::move(undo)};
    // The pick is kept even if the window has gone; only getting the player ready needs the link.
    if (pane.link)
        player(pane).prepare(m_show.playList.item(position));
}

std::optional<std::int32_t> Show::takeAheadPick(const Pane& pane) {
    // A pick kept for another pane stays in place and nothing is returned.
    if (!m_ahead || m_ahead->pane != &pane)
        return std::nullopt;
    // A pick drawn with 10 items is stale once the list holds 11, and so is any pick after random
    // order is switched off or no-repeats is toggled.
    const bool unchanged = m_show.options.randomOrder() &&
                           m_ahead->count == m_show.playList.count() &&
                           m_ahead->withoutRepeats == m_show.options.shuffleWithoutRepeats();
    if (!unchanged) {
        dropAheadPick();
        return std::nullopt;
    }
    // The kept pick is cleared as its position is taken, so a taken pick is never undone later.
    return std::exchange(m_ahead, std::nullopt)->position;
}

void Show::dropAheadPick() {
    // The pick is cleared before its undo runs; a second call finds nothing, so each undo runs at
    // most once.
    if (const std::optional<AheadPick> dropped = std::exchange(m_ahead, std::nullopt))
        dropped->undo();
}

Show::Pane& Show::attach(PlayerWindow* window, std::unique_ptr<Pane> pane) {
    // The reference is taken before the unique_ptr moves into m_panes. The Pane itself does not
    // move, so this reference and the timer lambda's capture stay valid as the vector grows.
    Pane& added = *pane;
    added.link = new ShowWindowLink(*this, window);
    // The cut timer ticks once a second, and each tick calls cut for this pane.
    added.cutTimer.setInterval(1000);
    connect(&added.cutTimer, &QTimer::timeout, this, [this, &added] { cut(added); });
    m_panes.push_back(std::move(pane));
    // The link is also registered with the shared window list.
    m_windows.add(added.link);
    return added;
}

// Finds the pane by link identity; null for a link that belongs to no pane.
Show::Pane* Show::paneOf(const ShowWindowLink& link) const {
    for (const std::unique_ptr<Pane>& pane : m_panes)
        if (pane->link == &link)
            return pane.get();
    return nullptr;
}

const Show::Pane* Show::paneOf(const PlayerWindow& window) const {
    // Panes whose link has gone (the QPointer is null) are skipped, so a window of another show
    // yields null.
    for (const std::unique_ptr<Pane>& pane : m_panes)
        if (pane->link && &pane->link->window() == &window)
            return pane.get();
    return nullptr;
}

// Precondition: pane.link is still set. Neither this method nor window() checks it.
MediaPlayer& Show::player(const Pane& pane) const {
    return pane.link->player();
}

PlayerWindow& Show::window(const Pane& pane) const {
    return pane.link->window();
}

const QTimer* Show::cutTimerOf(const PlayerWindow& window) const {
    const Pane* pane = paneOf(window);
    return pane ? &pane->cutTimer : nullptr;
}

std::optional<std::int32_t> Show::stopPositionOf(const PlayerWindow& window) const {
    const Pane* pane = paneOf(window);
    // Null for a window of another show; otherwise the stop that the mode's watchedStop reports
    // for the pane.
    return pane ? std::optional(watchedStop(*pane)) : std::nullopt;
}

void Show::cutTick(const PlayerWindow& window) {
    // The cast only removes the const that paneOf(window) adds; the Pane in m_panes is not const.
    if (const Pane* pane = paneOf(window))
        cut(const_cast<Pane&>(*pane));
}

void Show::cut(Pane& pane) {
    // A window that has gone or is unloaded passes a null player, together with the stop position
    // the mode watches.
    StopAtPlayLength(pane.cutTimer, pane.link && window(pane).isLoaded() ? &player(pane) : nullptr,
                     watchedStop(pane));
}

// By default every pane writes the show-wide stop in ShowState; a mode may point a pane elsewhere.
std::int32_t& Show::showStopPosition(Pane&) {
    return m_state->stopAtSeconds;
}

void Show::limitItem(ErrorReport& report, Pane& pane, const ItemLimitLabels& labels,
                     bool pictureIgnoresStart) {
    const ItemLimit limit = ItemLimit::of(m_show.options, m_state->currentFile);
    // The show's stop and the pane's own stop are written from the same limit with nothing added.
    // A random start rewrites both later with its start added.
    WriteStopPosition(report, limit.showLabel(labels.stop), showStopPosition(pane), limit, 0);
    WriteStopPosition(report, limit.windowLabel(labels.stop), pane.ownStop, limit, 0);
    // The random start needs the item's duration, known once it plays; it follows when the
    // player reports that, so that no handler waits inside another.
    if (m_show.options.randomStart()) {
        // The location and labels are kept so that the later steps report under the handler that
        // gave the item; the cut timer waits as well.
        pane.randomStart = PendingRandomStart{report.location(), labels, pictureIgnoresStart};
        return;
    }
    SwitchOnTimer(report, labels.cutTimer, m_show.options, pane.cutTimer);
}

void Show::playListReplaced(const PlayListChange& change) {
    // A replaced list invalidates any pick drawn ahead, so it is undone before the shuffled passes
    // follow the change.
    dropAheadPick();
    m_shuffled.follow(change, m_show.random);
}

std::optional<std::int32_t> Show::shuffledPosition(const Pane* pane) {
    const std::int32_t count = m_show.playList.count();
    // Gives nothing unless the order is random without repeats and the list is not empty.
    if (!m_show.options.randomOrder() || !m_show.options.shuffleWithoutRepeats() || count < 1)
        return std::nullopt;
    // Only linked, loaded windows count. The pane's own URL is marked as just shown, and the URLs
    // of the other windows are kept off the draw. A null pane has no own URL.
    QString own;
    QSet<QString> elsewhere;
    for (const std::unique_ptr<Pane>& shown : m_panes) {
        if (!shown->link || !window(*shown).isLoaded())
            continue;
        if (shown.get() == pane)
            own = player(*shown).URL();
        else
            elsewhere.insert(player(*shown).URL());
    }
    return m_shuffled.draw(m_show.random, count, [&](std::int32_t position) {
        const QString path = m_show.playList.item(position);
        if (elsewhere.contains(path))
            return ShuffledPasses::Standing::OnAnotherWindow;
        return path == own ? ShuffledPasses::Standing::JustShown : ShuffledPasses::Standing::Free;
    });
}

// The shuffled passes come first. Otherwise the position is StepPosition's, or 0 when it gives
// none.
std::int32_t Show::stepPosition(const Pane& pane, int direction) {
    if (const auto shuffled = shuffledPosition(&pane))
        return *shuffled;
    return StepPosition(m_show.options, m_show.random, m_show.playList.count(),
                        m_show.inOrderPosition, direction)
        .value_or(0);
}

bool Show::takeRandomStart(Pane& pane, int newState) {
    // Returns false and leaves the start pending until the new state is playing or at rest.
    if (!pane.randomStart || !IsPlayingOrAtRest(newState))
        return false;
    // The pending start is cleared before any step runs, so nothing the steps trigger can take it
    // a second time.
    const PendingRandomStart pending = *std::exchange(pane.randomStart, std::nullopt);
    ErrorReport report(m_show.services.dialogs, pending.location, m_show.owner);
    // Only a playing item moves to a random start and has its stops rewritten. An item at rest
    // only gets its cut timer.
    if (newState == PlayStatePlaying) {
        const RandomStartLabels& labels = pending.labels.randomStart;
        const std::int32_t start = MoveToRandomStart(report, labels, m_show, player(pane));
        const ItemLimit limit = ItemLimit::of(m_show.options, m_state->currentFile);
        // The start is added to both stops. A picture whose caller asked that pictures ignore the
        // start gets 0 added.
        const double added = limit.picture && pending.pictureIgnoresStart ? 0.0 : start;
        WriteStopPosition(report, limit.showLabel(labels.stop), showStopPosition(pane), limit,
                          added);
        WriteStopPosition(report, limit.windowLabel(labels.stop), pane.ownStop, limit, added);
        KeepPictureTimeAfterStart(player(pane), m_show.options, start);
    }
    SwitchOnTimer(report, pending.labels.cutTimer, m_show.options, pane.cutTimer);
    // A draw put off by drawAhead runs last, after the start's own random draws, and is cleared
    // before it runs.
    if (const std::function<void()> then = std::exchange(pane.afterRandomStart, {}))
        then();
    return true;
}

void Show::windowItemStateChanged(ShowWindowLink& link, int newState) {
    Pane* pane = paneOf(link);
    // State changes of an unloaded window are ignored.
    if (pane && link.window().isLoaded())
        itemStateChanged(*pane, newState);
}

void Show::windowKeyTyped(ShowWindowLink& link, int keyAscii) {
    Pane* pane = paneOf(link);
    if (!pane)
        return;
    // Every step reports under the window's object name with the key-press suffix.
    ErrorReport report(m_show.services.dialogs,
                       link.window().objectName() + QStringLiteral(".Form_KeyPress"),
                       &link.window());
    if (keyAscii == kEscape) {
        stopFromKey(report, *pane, key_label::kEscape);
        return;
    }
    // Letters are upper-cased, so Z and z act alike. Keys outside Z, X, C, V, B and ESC do
    // nothing.
    switch (QChar(keyAscii).toUpper().unicode()) {
    case u'Z':
        stepItem(report, *pane, key_label::kPrevious, -1);
        break;
    case u'X':
        report.step(key_label::kPlay, [&] { player(*pane).play(); });
        break;
    case u'C':
        report.step(key_label::kPause, [&] { player(*pane).pause(); });
        break;
    case u'V':
        stopFromKey(report, *pane, key_label::kStop);
        break;
    case u'B':
        stepItem(report, *pane, key_label::kNext, +1);
        break;
    default:
        break;
    }
}

void Show::stopFromKey(ErrorReport& report, Pane& pane, const StopKeyLabels& labels) {
    // Watches whether the show is deleted while the password dialog runs.
    const QPointer<Show> alive(this);
    bool allowed = false;
    report.step(labels.allowed, [&] {
        // Without the lock the stop is allowed at once, and no dialog opens.
        allowed = !m_show.options.passwordLock() || AskPassword(&window(pane), m_show.services);
    });
    // The password dialog serves events: the show or its window may have gone meanwhile.
    if (!allowed || !alive || !pane.link)
        return;
    report.step(labels.requestStop, [&] { requestStop(); });
    report.step(labels.closeMedia, [&] { window(pane).closePlayer(); });
}

void Show::stepItem(ErrorReport& report, Pane& pane, const StepKeyLabels& labels, int direction) {
    // A key step undoes any pick drawn ahead before it draws its own position.
    dropAheadPick();
    std::int32_t position = 0;
    report.step(labels.position, [&] { position = stepPosition(pane, direction); });
    report.step(labels.url,
                [&] { GiveItem(m_show, player(pane), m_show.playList.item(position)); });
    report.step(labels.currentFile, [&] { m_state->currentFile = m_show.playList.item(position); });
    // Lets the mode react; by default it prepares the in-order successor.
    givenByKey(pane);
}

void Show::windowClicked(ShowWindowLink& link) {
    Pane* pane = paneOf(link);
    // Without the lock a click does nothing.
    if (!pane || !m_show.options.passwordLock())
        return;
    const QPointer<Show> alive(this);
    // Same re-check as for the keys: while the dialog runs, the show or the window may go.
    if (!AskPassword(&link.window(), m_show.services) || !alive || !pane->link)
        return;
    // The stop is requested before the player closes, so handlers that the closing triggers
    // already find it requested.
    requestStop();
    window(*pane).closePlayer();
}

void Show::windowClosing(ShowWindowLink& link) {
    if (Pane* pane = paneOf(link)) {
        // The timer is stopped before the mode's closing handler runs, so no further tick reaches
        // a closing window.
        pane->cutTimer.stop();
        closing(*pane);
    }
}

void Show::windowResized(ShowWindowLink& link) {
    if (Pane* pane = paneOf(link))
        resized(*pane);
}
