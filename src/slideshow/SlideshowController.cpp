#include "slideshow/SlideshowController.h"

#include "medialist/PlayList.h"
#include "medialist/PlayListChange.h"
#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "playback/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowWindowLink.h"
#include "slideshow/SingleWindowShow.h"
#include "slideshow/WallShow.h"

#include <algorithm>
#include <utility>

namespace {

// "Form1.PushButton2_Click", before a show is built.
const QString kStartLocation = QStringLiteral("Form1.PushButton2_Click");
constexpr int kEnoughItemsForTheWindows = 100;

} // namespace

SlideshowController::SlideshowController(AppServices& services, const ShowOptions& options,
                                         const PlayList& playList, QWidget* owner,
                                         WindowPointer& pointer, BackoffWaits failureWaits,
                                         QObject* parent)
    : QObject(parent),
      m_show{services,
             options,
             playList,
             owner,
             pointer,
             m_random,
             m_inOrderPosition,
             failureWaits,
             [this](MediaPlayer& player, const QString& path) { emit itemGiven(&player, path); }} {
    connect(&m_windows, &ShowWindowList::changed, this, &SlideshowController::updateRunning);
    connect(&m_windows, &ShowWindowList::changed, this, &SlideshowController::watchItemStarts);
}

SlideshowController::~SlideshowController() {
    // The shows go before the windows, which then tell them nothing more.
    for (const QPointer<Show>& show : std::as_const(m_shows))
        delete show.data();
    if (m_reportedRunning)
        m_show.services.screenSaver.release();
}

bool SlideshowController::isShowRunning() const {
    return isSingleWindowShowRunning() || !m_windows.loaded().isEmpty();
}

PlayerWindow* SlideshowController::singleShowWindow() const {
    return m_singleShow ? m_singleShow->currentWindow() : nullptr;
}

void SlideshowController::requestStop() {
    for (const QPointer<Show>& show : std::as_const(m_shows))
        if (show)
            show->requestStop();
}

void SlideshowController::playListReplaced(const QStringList& previous) {
    const PlayListChange change(previous, m_show.playList.paths());
    m_inOrderPosition = change.inOrderPositionNow(m_inOrderPosition);
    for (const QPointer<Show>& show : std::as_const(m_shows))
        if (show)
            show->playListReplaced(change);
}

void SlideshowController::stopAndHideWindows() {
    // Asked first: a show that saw its player come to rest would go on to the next item.
    requestStop();
    for (ShowWindowLink* window : m_windows.loaded()) {
        window->window().hide();
        window->player().closeMedia();
    }
}

QList<PlayerWindow*> SlideshowController::loadedWindows() const {
    QList<PlayerWindow*> windows;
    for (ShowWindowLink* window : m_windows.loaded())
        windows << &window->window();
    return windows;
}

Show* SlideshowController::showOf(const PlayerWindow& window) const {
    const auto* link = window.findChild<ShowWindowLink*>(QString(), Qt::FindDirectChildrenOnly);
    return link ? link->show() : nullptr;
}

void SlideshowController::updateRunning() {
    const bool running = isShowRunning();
    if (running == m_reportedRunning)
        return;
    m_reportedRunning = running;
    // Nobody touches the keyboard or the mouse while a show plays.
    if (running)
        m_show.services.screenSaver.hold();
    else
        m_show.services.screenSaver.release();
    emit showRunningChanged(running);
}

void SlideshowController::watchItemStarts() {
    // Queued: a write that fails is the store's to log, not a box of the step giving the item.
    for (ShowWindowLink* window : m_windows.loaded())
        connect(&window->player(), &MediaPlayer::PlayStateChange, this,
                &SlideshowController::storeInOrderPosition,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void SlideshowController::storeInOrderPosition() {
    // Until a show of this run plays in order, the position an earlier run left stands.
    if (m_inOrderPosition <= 0)
        return;
    // Through the store's delayed write, which an unchanged value does not start: an item's
    // start does not wait for the disk, and the program's end writes what is still due.
    m_show.services.settings.saveSetting(settings_key::kResumePosition,
                                         QString::number(m_inOrderPosition));
}

std::int32_t SlideshowController::storedInOrderPosition() const {
    // A position past the end of the list goes on from item 1, as the show wraps; text reads 0.
    const QString stored = m_show.services.settings.getSetting(settings_key::kResumePosition, {});
    return std::max(0, stored.toInt());
}

void SlideshowController::startSlideshow() {
    // A second show would play inside the first.
    if (m_singleShow) {
        if (PlayerWindow* window = m_singleShow->currentWindow())
            window->showInFront();
        return;
    }
    m_show.services.settings.flush(); // a kiosk show may end only when the power does
    Dialogs& dialogs = m_show.services.dialogs;
    const ShowOptions& options = m_show.options;
    ErrorReport report(dialogs, kStartLocation, m_show.owner);
    const std::int32_t count = m_show.playList.count();
    if (count == 0) {
        dialogs.messageBox(m_show.owner, QStringLiteral("No files added."), MessageButtons::Ok,
                           MessageIcon::None, ApplicationTitle());
        return;
    }
    const bool tooFew = report.test(kEnoughItemsForTheWindows, [&] {
        // The number is read in every mode, so a bad one is reported in every mode.
        const std::int16_t windows = conv::toInt16(options.windowCountText());
        return options.severalWindowsMode() && count < windows;
    });
    if (tooFew) {
        dialogs.messageBox(m_show.owner,
                           QStringLiteral("Total number of videos in the list must be greater "
                                          "than ") +
                               options.windowCountText(),
                           MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
        return;
    }
    const bool continuing = std::exchange(m_continueAtNextStart, false);
    if (options.severalWindowsMode()) {
        run(new WallShow(m_show, m_windows, this));
        return;
    }
    auto* show = new SingleWindowShow(m_show, m_windows, this);
    if (continuing && options.loop() && options.inOrder())
        show->continueInOrderAfter(storedInOrderPosition());
    m_singleShow = show;
    run(show);
}

void SlideshowController::run(Show* show) {
    m_shows.removeAll(nullptr);
    m_shows.append(show);
    m_lastState = show->state();
    connect(show, &Show::passEnded, this, &SlideshowController::passEnded);
    connect(show, &Show::finished, this, [this, show] {
        show->deleteLater();
        if (show == m_singleShow)
            m_singleShow = nullptr;
        updateRunning();
    });
    updateRunning();
    show->start();
}
