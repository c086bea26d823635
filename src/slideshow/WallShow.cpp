/*
 * Runs the several-windows mode: start opens the windows monitor by monitor, one item each, placed
 * on a WallGrid cell of the work area or along a TileCursor at the fixed wall size. Afterwards
 * each window is driven by its player's state changes: itemStateChanged judges whether the item is
 * over, and moveOn unloads the window or plays the next item, after a backoff wait on the pane's
 * single-shot retry timer when the item failed. While a box is open, that step waits in the pane's
 * held action until boxesClosed runs it. The show emits finished once no pane keeps its link.
 */
#include "slideshow/WallShow.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "playback/MediaPlayer.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowContext.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/ShowWindowLink.h"
#include "slideshow/Tiling.h"
#include "slideshow/WallGrid.h"

#include <QScreen>

namespace {

// "Form1.PushButton2_Click": Start Slideshow opens the windows. Only the window's own stop
// position takes the random start point here.
const QString kStartLocation = QStringLiteral("Form1.PushButton2_Click");
namespace start_label {
constexpr int kWindowCount = 102;
constexpr int kPickItem = 104;
constexpr SizeableSetupLabels kSetup{.caption = 106,
                                     .currentFile = 108,
                                     .url = 110,
                                     .stretch = 112,
                                     .sound = 114,
                                     .playerWidth = 116};
constexpr ItemLimitLabels kLimit{
    .stop = {.playLength = 118,
             .windowPlayLength = 120,
             .pictureTime = 122,
             .windowPictureTime = 124},
    .randomStart = {.draw = 128,
                    .seek = 130,
                    .stop = {.windowPlayLength = 134, .windowPictureTime = 138}},
    .cutTimer = 140};
constexpr int kPlaceWindow = 142;
constexpr int kNextTile = 144;
} // namespace start_label

// "Form4.WindowsMediaPlayer1_PlayStateChange": a window advances by itself. The show's stop
// position and the window's own move together; a picture's leave the random start point out.
const QString kAdvanceLocation = QStringLiteral("Form4.WindowsMediaPlayer1_PlayStateChange");
namespace advance_label {
constexpr int kUnload = 100;
constexpr int kPickItem = 102;
constexpr int kCloseMedia = 104;
constexpr int kCaption = 106;
constexpr int kCurrentFile = 108;
constexpr int kUrl = 110;
constexpr ItemLimitLabels kLimit{.stop = {.playLength = 112,
                                          .windowPlayLength = 114,
                                          .pictureTime = 116,
                                          .windowPictureTime = 118},
                                 .randomStart = {.draw = 120,
                                                 .seek = 122,
                                                 .stop = {.playLength = 124,
                                                          .windowPlayLength = 126,
                                                          .pictureTime = 128,
                                                          .windowPictureTime = 130}},
                                 .cutTimer = 132};
} // namespace advance_label

// "Form4.Form_QueryUnload": a window of the wall closes.
const QString kClosingLocation = QStringLiteral("Form4.Form_QueryUnload");
constexpr int kClosingRequestsStop = 100;

// The window's item has ended, failed, or been cut at the play length: the window moves on.
bool ItemOver(const MediaPlayer& player, const ShowOptions& options, bool failed) {
    const int state = player.playState();
    // Stopped counts as the end only while the play length is on, as the cut at that length; with
    // it off, a stopped window does not move on.
    const bool cut = state == PlayStateStopped && options.playLength();
    return state == PlayStateMediaEnded || cut || failed;
}

// The window's outer edges on `outer`, in pixels, its size in twips reading back as placed.
void PlaceOuterEdges(PlayerWindow& window, const QRect& outer) {
    window.setTwipsGeometry(twips::fromPixels(outer.x()), twips::fromPixels(outer.y()),
                            twips::fromPixels(outer.width()), twips::fromPixels(outer.height()));
}

} // namespace

WallShow::WallShow(const ShowContext& show, ShowWindowList& windows, QObject* parent)
    : Show(show, windows, parent) {}

void WallShow::start() {
    ErrorReport report(m_show.services.dialogs, kStartLocation, m_show.owner);
    // Reseeded once per start, so every window's pick and random start draws from the new seed.
    m_show.random.reseed();
    PlayOrder order;
    // A count of 0 or less opens no window on any monitor, and the finishOnceAllHaveGone call at
    // the end, finding no linked pane, finishes the show at once.
    report.step(start_label::kWindowCount,
                [&] { m_windowsPerMonitor = conv::toInt16(m_show.options.windowCountText()); });
    // One position serves every window on every monitor and is handed by reference to each pick.
    std::int32_t position = 0;
    QList<QScreen*> screens = ShowScreens(m_show.options);
    // With no monitor listed, one pass runs without a screen: the area is an empty rectangle, no
    // window is fitted and no area change is watched. The cursor then wraps against a width of 0,
    // so each 5200-twip window starts its own row.
    if (screens.isEmpty())
        screens << nullptr;
    for (QScreen* screen : std::as_const(screens)) {
        // The windows tile the working area of their monitor.
        const QRect area = screen ? screen->availableGeometry() : QRect();
        // Fitting is decided per monitor here; later changes of that monitor's area go to
        // fitAgain, which reads the option again at that time.
        const bool fitted = screen && m_show.options.fitWallToScreen();
        const WallGrid grid(m_windowsPerMonitor, area.size());
        TileCursor tiles;
        for (int k = 1; k <= m_windowsPerMonitor; ++k) {
            WallPane& pane = openWindow(report, order, position);
            pane.monitor = screen;
            // The window's index among this monitor's windows, which fitAgain uses to find its
            // cell again.
            pane.tile = k - 1;
            PlayerWindow& opened = window(pane);
            report.step(start_label::kPlaceWindow, [&] {
                if (fitted)
                    PlaceOuterEdges(opened, grid.cell(pane.tile, area));
                else
                    opened.setTwipsGeometry(twips::fromPixels(area.x()) + tiles.x,
                                            twips::fromPixels(area.y()) + tiles.y, kWallWindowWidth,
                                            kWallWindowHeight);
            });
            report.step(start_label::kNextTile, [&] {
                // The cursor moves by the size the window has after placing, read back, and wraps
                // against the work area's width in twips.
                tiles.advance(opened.twipsWidth(), opened.twipsHeight(),
                              twips::fromPixels(area.width()));
            });
        }
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this,
                    [this, screen] { fitAgain(*screen); });
    }
    // Back to the normal pointer once openWindow has set it busy for each window.
    m_show.pointer.setValue(WindowPointer::Default);
    // Whichever window ends first plays it; a picture made ready is in the cache for any.
    if (!m_panes.empty())
        prepareNextInOrder(*m_panes.back());
    // Covers the case where no window opened or every one has already closed.
    finishOnceAllHaveGone();
}

WallShow::WallPane& WallShow::openWindow(ErrorReport& report, PlayOrder& order,
                                         std::int32_t& position) {
    report.step(start_label::kPickItem, [&] {
        // A position from shuffledPosition, when it gives one, is used; otherwise PlayOrder picks,
        // with the in-order position kept across shows handed to it.
        if (const auto shuffled = shuffledPosition(nullptr))
            position = *shuffled;
        else
            order.pick(m_show.options, m_show.random, m_show.playList.count(), false, position,
                       m_show.inOrderPosition);
    });
    m_show.pointer.setValue(WindowPointer::Busy);
    auto* window = new SizeablePlayerWindow(m_show.services);
    auto made = std::make_unique<WallPane>(m_show.failureWaits);
    // The reference is taken before the unique_ptr moves into attach: the move hands over
    // ownership but the WallPane stays at the same address, so the reference stays valid while its
    // owner keeps it.
    WallPane& pane = *made;
    attach(window, std::move(made));
    pane.retry.setSingleShot(true);
    // The timer is a member of the pane, so this connection, and the pane captured in it, go away
    // with the pane.
    connect(&pane.retry, &QTimer::timeout, this, [this, &pane] {
        const auto retry = [this, &pane] {
            // Media closed meanwhile (ESC, the password) leaves the window idle, as it does any
            // time.
            if (!pane.link || player(pane).URL().isEmpty())
                return;
            ErrorReport retried = playStateReport(pane);
            playNextItem(retried, pane);
        };
        // While a box is open the retry is parked in held, replacing whatever waited there, and
        // boxesClosed runs it later.
        if (boxOpen())
            pane.held = retry;
        else
            retry();
    });
    // Queued, so the check runs from the event loop after the destruction has finished, not during
    // it.
    connect(window, &QObject::destroyed, this, &WallShow::finishOnceAllHaveGone,
            Qt::QueuedConnection);
    window->show();
    // The window is shown before SizeableSetup gives it the item at position; that item is then
    // limited and counted towards the pass.
    SizeableSetup(report, start_label::kSetup, m_show, *m_state, *window, position);
    limitItem(report, pane, start_label::kLimit, false);
    countTowardsPass();
    return pane;
}

void WallShow::fitAgain(const QScreen& screen) {
    // Read when the area changes, not at start: turning it off stops the refitting, and turning it
    // on also refits windows first placed by the tile cursor.
    if (!m_show.options.fitWallToScreen())
        return;
    const QRect area = screen.availableGeometry();
    const WallGrid grid(m_windowsPerMonitor, area.size());
    // The grid is made for the full window count, so the cell of a closed window stays empty while
    // the others keep theirs.
    for (const std::unique_ptr<Pane>& shown : m_panes) {
        const auto& pane = static_cast<const WallPane&>(*shown);
        if (pane.monitor == &screen && pane.link && window(pane).isLoaded())
            PlaceOuterEdges(window(pane), grid.cell(pane.tile, area));
    }
}

void WallShow::finishOnceAllHaveGone() {
    // Any pane still linked keeps the show going.
    for (const std::unique_ptr<Pane>& pane : m_panes)
        if (pane->link)
            return;
    // std::exchange lets finished fire only once, however many destroyed signals arrive after the
    // last window has gone.
    if (!std::exchange(m_over, true))
        emit finished();
}

std::int32_t WallShow::watchedStop(const Pane& pane) const {
    // Each window of the wall is cut at its own stop position.
    return pane.ownStop;
}

ErrorReport WallShow::playStateReport(const Pane& pane) const {
    return ErrorReport(m_show.services.dialogs, kAdvanceLocation, &window(pane));
}

void WallShow::itemStateChanged(Pane& shown, int newState) {
    auto& pane = static_cast<WallPane&>(shown);
    // An item given meanwhile (the B key) is not replaced by the retry.
    if (newState == PlayStateTransitioning)
        pane.retry.stop();
    // The pane's own backoff learns that an item played, apart from the other windows'.
    if (newState == PlayStatePlaying)
        pane.failures.played();
    // A failure shows as Ready with a non-empty failure reason; Ready without one is not a
    // failure.
    const bool failed = newState == PlayStateReady && !player(pane).failureReason().isEmpty();
    if (boxOpen()) {
        // Only what the item's end asks for waits; a random start is taken once the box has
        // closed, from where the item is then.
        if (m_show.options.severalWindowsMode() && ItemOver(player(pane), m_show.options, failed))
            pane.held = [this, &pane, failed] {
                ErrorReport report = playStateReport(pane);
                moveOn(report, pane, failed);
            };
        // Returns even when nothing is held, so no random start and no advance happen while a box
        // is open.
        return;
    }
    // A random start taken as the item begins playing ends the handling here; in any other case
    // the window may still advance.
    if (takeRandomStart(pane, newState) && newState == PlayStatePlaying)
        return;
    // Advancing needs the mode still chosen; in any other mode the window keeps its item.
    if (m_show.options.severalWindowsMode()) {
        ErrorReport report = playStateReport(pane);
        advance(report, pane, failed);
    }
}

void WallShow::boxesClosed() {
    // Once the code that opened the box has gone on.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (const std::unique_ptr<Pane>& shown : m_panes) {
                // A held action that opens another box stops the loop; the panes not yet reached
                // wait for the next boxesClosed.
                if (boxOpen())
                    return;
                auto& pane = static_cast<WallPane&>(*shown);
                if (!pane.link || !window(pane).isLoaded())
                    continue;
                // The random start is taken from the player's state as it is now, before any held
                // end runs.
                takeRandomStart(pane, player(pane).playState());
                // held is emptied before it runs, so an action that parks a new one (a retry while
                // another box opens) keeps it instead of having it wiped.
                if (const std::function<void()> held = std::exchange(pane.held, {}))
                    held();
            }
        },
        Qt::QueuedConnection);
}

void WallShow::advance(ErrorReport& report, WallPane& pane, bool failed) {
    if (ItemOver(player(pane), m_show.options, failed))
        moveOn(report, pane, failed);
}

void WallShow::moveOn(ErrorReport& report, WallPane& pane, bool failed) {
    // Only a failed item asks the backoff for a wait, given its URL, reason and the play list's
    // length, and the failure is counted even when no loop follows; an ended or cut item waits 0
    // ms.
    const std::chrono::milliseconds wait =
        failed ? pane.failures.failed(player(pane).URL(), player(pane).failureReason(),
                                      m_show.playList.count())
               : std::chrono::milliseconds(0);
    // Without the loop the window unloads after its one item, and its destruction then reaches
    // finishOnceAllHaveGone.
    if (!m_show.options.loop()) {
        report.step(advance_label::kUnload, [&] { window(pane).unload(); });
        return;
    }
    // A positive wait arms the single-shot retry, whose timeout plays the next item unless the
    // media was closed meanwhile; otherwise the next item plays at once.
    if (wait.count() > 0)
        pane.retry.start(wait);
    else
        playNextItem(report, pane);
}

void WallShow::playNextItem(ErrorReport& report, WallPane& pane) {
    std::int32_t position = 0;
    // Steps this pane's own position one item forward.
    report.step(advance_label::kPickItem, [&] { position = stepPosition(pane, +1); });
    // The old media is closed before the next item is given.
    report.step(advance_label::kCloseMedia, [&] { player(pane).closeMedia(); });
    report.step(advance_label::kCaption, [&] {
        window(pane).setWindowTitle(QStringLiteral("Now playing ") +
                                    m_show.playList.item(position));
    });
    // The shared current file ends up as the item any window was given last.
    report.step(advance_label::kCurrentFile,
                [&] { m_state->currentFile = m_show.playList.item(position); });
    report.step(advance_label::kUrl,
                [&] { GiveItem(m_show, player(pane), m_show.playList.item(position)); });
    limitItem(report, pane, advance_label::kLimit, true);
    countTowardsPass();
    // The pane that has just been given its item makes the next in-order item ready, for whichever
    // window ends first.
    prepareNextInOrder(pane);
}

void WallShow::closing(Pane& shown) {
    auto& pane = static_cast<WallPane&>(shown);
    // Stopped first, so a pending wait cannot give an item to the window that is closing.
    pane.retry.stop();
    ErrorReport report(m_show.services.dialogs, kClosingLocation, &window(pane));
    // Closing any one window of the wall asks every window of the show to stop.
    report.step(kClosingRequestsStop, [&] { requestStop(); });
}

void WallShow::resized(Pane& pane) {
    const ShowOptions& options = m_show.options;
    // Only the sizeable and several-windows modes refit the player to the window; with another
    // mode chosen a resize changes nothing here.
    if (options.sizeableMode() || options.severalWindowsMode())
        window(pane).fitPlayer(750);
}
