#include "app/Form1.h"
#include "platform/ControlValues.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "platform/MediaPlayer.h"
#include "player/Form2.h"
#include "player/Form4.h"
#include "player/PlayerWait.h"
#include "slideshow/FailureBackoff.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/SlideshowController.h"
#include "slideshow/SlideshowState.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

bool FullscreenItemOver(int state) {
    return state == PlayStateReady || state == PlayStateStopped;
}

bool SizeableItemOver(int state) {
    return FullscreenItemOver(state) || state == PlayStateUndefined;
}

} // namespace

void SlideshowController::RunSingleWindowShow(ErrorReport& report, PlayOrder& order) {
    const bool looping = IsTicked(m_form.Check3);
    std::int32_t position = 0;
    std::int32_t played = 0;
    FailureBackoff failures;
    Slideshow().bStopSlideshow = false;
    while (!Slideshow().bStopSlideshow && (looping || played < m_form.ListView2->count())) {
        const bool fullscreen = m_form.Option1->isChecked();
        const bool single = fullscreen || m_form.Option2->isChecked();
        // A looping show with nothing left to play, or no single window to play it in, ends.
        if (looping && (m_form.ListView2->count() == 0 || !single))
            break;
        report.step(146, [&] { order.pick(m_form, !looping, position); });
        if (single) {
            const ItemOutcome outcome = PlayInSingleWindow(report, fullscreen, position);
            // A looping show that cannot give its window an item would report that without end.
            if (outcome == ItemOutcome::WindowClosed ||
                (looping && outcome == ItemOutcome::NotGiven))
                break;
            if (outcome == ItemOutcome::Played)
                failures.played();
            if (outcome == ItemOutcome::Failed) {
                const MediaPlayer& player = *m_showWindow->WindowsMediaPlayer1;
                const auto wait = failures.failed(player.URL(), player.failureReason(),
                                                  m_form.ListView2->count());
                // The files may come back (a stick plugged in again): the show goes on, slowly.
                if (looping && wait.count() > 0 && !PauseShow(*m_showWindow, wait))
                    break;
            }
        }
        ++played;
    }
    Unload(report, 224, m_form2);
    Unload(report, 226, m_form4);
    m_showWindow = nullptr;
}

SlideshowController::ItemOutcome SlideshowController::PlayInSingleWindow(ErrorReport& report,
                                                                         bool fullscreen,
                                                                         std::int32_t position) {
    PlayerWindow* window = nullptr;
    if (fullscreen) {
        if (!m_form2 || !m_form2->isLoaded()) {
            m_form2 = new Form2(m_form);
            track(m_form2);
        }
        window = m_form2;
    } else {
        if (!m_form4 || !m_form4->isLoaded()) {
            m_form4 = new Form4(m_form, Form4::Driver::Show);
            track(m_form4);
        }
        window = m_form4;
    }
    const QPointer<PlayerWindow> alive(window);
    m_showWindow = window;
    window->showInFront();
    const int line = fullscreen ? 148 : 186;
    const bool given = fullscreen ? FullscreenSetup(report, line, m_form, *window, position)
                                  : SizeableSetup(report, line, m_form, *window, position);
    LimitItem(report, line + 12, m_form, *window, StopTargets{},
              fullscreen ? m_form.Timer2 : m_form.Timer4);
    if (alive && given) {
        report.step(line + 36, [&] {
            WaitForPlayer(*window, fullscreen ? FullscreenItemOver : SizeableItemOver);
        });
    }
    if (!alive || !alive->isLoaded())
        return ItemOutcome::WindowClosed;
    if (!given)
        return ItemOutcome::NotGiven;
    return window->WindowsMediaPlayer1->failureReason().isEmpty() ? ItemOutcome::Played
                                                                  : ItemOutcome::Failed;
}

void SlideshowController::Unload(ErrorReport& report, int line, PlayerWindow* window) {
    if (window && window->isLoaded())
        report.step(line, [&] { window->unload(); });
}
