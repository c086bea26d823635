#include "slideshow/SlideshowController.h"

#include "medialist/PlayList.h"
#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/MediaPlayer.h"
#include "platform/ScreenSaverInhibitor.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "player/SizeablePlayerWindow.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/ShowState.h"
#include "slideshow/ShowWindow.h"
#include "slideshow/SingleWindowShow.h"
#include "slideshow/Tiling.h"

#include <QScreen>

SlideshowController::SlideshowController(AppServices& services, const ShowOptions& options,
                                         const PlayList& playList, QWidget* owner,
                                         WindowPointer& pointer, QObject* parent)
    : QObject(parent), m_show{services, options, playList, owner, pointer, m_random} {
    connect(&m_windows, &ShowWindowList::changed, this, &SlideshowController::updateRunning);
}

SlideshowController::~SlideshowController() {
    delete m_singleShow.data();
    if (m_reportedRunning)
        m_show.services.screenSaver.release();
}

bool SlideshowController::isShowRunning() const {
    return isSingleWindowShowRunning() || !m_windows.loaded().isEmpty();
}

void SlideshowController::requestStop() {
    if (m_singleShow)
        m_singleShow->requestStop();
    for (ShowWindow* window : m_windows.loaded())
        window->state().stopRequested = true;
}

void SlideshowController::stopAndHideWindows() {
    // Asked first: a show that saw its player come to rest would go on to the next item.
    requestStop();
    for (ShowWindow* window : m_windows.loaded()) {
        window->window().hide();
        window->player().closeMedia();
    }
}

QList<PlayerWindow*> SlideshowController::loadedWindows() const {
    QList<PlayerWindow*> windows;
    for (ShowWindow* window : m_windows.loaded())
        windows << &window->window();
    return windows;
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

void SlideshowController::startSlideshow() {
    // A second show would play inside the first.
    if (m_singleShow) {
        if (ShowWindow* window = m_singleShow->currentWindow())
            window->window().showInFront();
        return;
    }
    m_show.services.settings.flush(); // a kiosk show may end only when the power does
    Dialogs& dialogs = m_show.services.dialogs;
    const ShowOptions& options = m_show.options;
    ErrorReport report(dialogs, QStringLiteral("Form1.PushButton2_Click"), m_show.owner);
    const std::int32_t count = m_show.playList.count();
    if (count == 0) {
        dialogs.messageBox(m_show.owner, QStringLiteral("No files added."), MessageButtons::Ok,
                           MessageIcon::None, ApplicationTitle());
        return;
    }
    const bool tooFew = report.test(100, [&] {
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
    if (options.severalWindowsMode()) {
        startSeveralWindows(report);
        return;
    }
    auto* show = new SingleWindowShow(m_show, m_windows, this);
    m_singleShow = show;
    m_lastState = show->state();
    connect(show, &SingleWindowShow::finished, this, [this, show] {
        show->deleteLater();
        m_singleShow = nullptr;
        updateRunning();
    });
    updateRunning();
    show->start();
}

void SlideshowController::startSeveralWindows(ErrorReport& report) {
    m_random.reseed();
    auto state = std::make_shared<ShowState>();
    m_lastState = state;
    PlayOrder order;
    TileCursor tiles;
    // The windows tile the working area of the show's monitor.
    const QScreen* screen = ShowScreen(m_show.options);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    std::int16_t windows = 0;
    report.step(102, [&] { windows = conv::toInt16(m_show.options.windowCountText()); });
    std::int32_t position = 0;
    for (int k = 1; k <= windows; ++k) {
        report.step(104, [&] {
            order.pick(m_show.options, m_random, m_show.playList.count(), false, position,
                       state->inOrderPosition);
        });
        m_show.pointer.setValue(WindowPointer::Busy);
        auto* window = new SizeablePlayerWindow(m_show.services);
        auto* showWindow = new ShowWindow(m_show, state, window, ShowWindow::Role::OneOfSeveral);
        m_windows.add(showWindow);
        window->show();
        SizeableSetup(report, 106, m_show, *state, *window, position);
        // Only the window's own play duration takes the random start point here.
        showWindow->limitItem(report, 118, 128, 140,
                              StopTargets{&showWindow->playDuration, false, false});
        report.step(142, [&] {
            window->setTwipsGeometry(twips::fromPixels(area.x()) + tiles.x,
                                     twips::fromPixels(area.y()) + tiles.y, 5200, 4200);
        });
        report.step(144, [&] {
            tiles.advance(window->twipsWidth(), window->twipsHeight(),
                          twips::fromPixels(area.width()));
        });
    }
    m_show.pointer.setValue(WindowPointer::Default);
}
