/*
 * Sets up the sizeable player window and decides, on each play-state change, what the window does
 * next. Only a window that drives itself, with Option3 chosen, advances: when its item ends, is
 * stopped with Check4 ticked, or fails, it plays the next one, or unloads when Check3 is not
 * ticked. A failure asks m_failures for a wait, and a positive wait defers the next item to the
 * single-shot m_retry. With Check1 ticked the random start is put off to the next playing state
 * through m_randomStartPending.
 */
#include "player/Form4.h"

#include "app/Form1.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "platform/MediaPlayer.h"
#include "player/PlayLengthTimer.h"
#include "player/PlayerWait.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/SlideshowState.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QRadioButton>

Form4::Form4(Form1& form, Driver driver)
    : PlayerWindow(form, QStringLiteral("Form4"), 8250, 6435, 9), m_driver(driver) {
    setWindowTitle(QStringLiteral("Form4"));
    setBlackBackground();
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
    connect(WindowsMediaPlayer1, &MediaPlayer::PlayStateChange, this,
            &Form4::WindowsMediaPlayer1_PlayStateChange);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // Media closed meanwhile (ESC, the password) leaves the window idle, as it does any time.
        if (WindowsMediaPlayer1->URL().isEmpty())
            return;
        ErrorReport report = playStateReport();
        PlayNextItem(report);
    });
    Form_Load();
}

void Form4::Form_Load() {
    ErrorReport report(m_form.services().dialogs, QStringLiteral("Form4.Form_Load"), this);
    report.step(100, [&] { setWindowIcon(QApplication::windowIcon()); });
}

void Form4::Form_QueryUnload() {
    ErrorReport report(m_form.services().dialogs, QStringLiteral("Form4.Form_QueryUnload"), this);
    // The stop flag is set first, then pending events get two turns to run, so any of them that
    // read it do so while this handler still runs.
    report.step(100, [] { Slideshow().bStopSlideshow = true; });
    report.step(102, [] { QCoreApplication::processEvents(); });
    report.step(104, [] { QCoreApplication::processEvents(); });
}

void Form4::Form_Resize() {
    // Only in the Option2 and Option3 modes does the player follow the window's size.
    if (m_form.Option2->isChecked() || m_form.Option3->isChecked())
        fitPlayer(750);
}

void Form4::Timer1_Timer() {
    StopAtPlayLength(Timer1, WindowsMediaPlayer1, lFPlayDuration);
}

void Form4::WindowsMediaPlayer1_PlayStateChange(int newState) {
    if (!isLoaded())
        return;
    ErrorReport report = playStateReport();
    // An item given meanwhile (the B key) is not replaced by the retry.
    if (newState == PlayStateTransitioning)
        m_retry.stop();
    if (newState == PlayStatePlaying)
        m_failures.played();
    // A failure shows as the ready state with a failure reason; ready without one is not a
    // failure.
    const bool failed =
        newState == PlayStateReady && !WindowsMediaPlayer1->failureReason().isEmpty();
    // The pending start is used up by the first playing or at-rest state, but only playing
    // performs it. If the item came to rest instead, for example by failing, the flag is cleared
    // and the change goes on to the advance check below.
    if (m_randomStartPending && IsPlayingOrAtRest(newState)) {
        m_randomStartPending = false;
        if (newState == PlayStatePlaying) {
            RandomStartAndTimer(report);
            return;
        }
    }

    // In the single-window modes Start Slideshow drives the window.
    if (m_driver == Driver::Show || !m_form.Option3->isChecked())
        return;
    // The player's current state, read again, rather than newState.
    const int state = WindowsMediaPlayer1->playState();
    const bool cut = state == PlayStateStopped && IsTicked(m_form.Check4);
    if (state != PlayStateMediaEnded && !cut && !failed)
        return;
    // For a failure m_failures decides the wait from the item, its reason and the list's size; an
    // ended or cut item goes on at once.
    const std::chrono::milliseconds wait =
        failed ? m_failures.failed(WindowsMediaPlayer1->URL(), WindowsMediaPlayer1->failureReason(),
                                   m_form.ListView2->count())
               : std::chrono::milliseconds(0);
    // With Check3 not ticked the window unloads instead, after any failure has still been passed
    // to m_failures.
    if (!IsTicked(m_form.Check3)) {
        report.step(100, [&] { unload(); });
        return;
    }
    if (wait.count() > 0)
        m_retry.start(wait);
    else
        PlayNextItem(report);
}

// The retry reports under the handler's name too, since it finishes the same advance.
ErrorReport Form4::playStateReport() {
    return ErrorReport(m_form.services().dialogs,
                       QStringLiteral("Form4.WindowsMediaPlayer1_PlayStateChange"), this);
}

void Form4::PlayNextItem(ErrorReport& report) {
    SlideshowState& show = Slideshow();
    std::int32_t position = 0;
    report.step(102, [&] {
        // position stays 0, the first item, when neither Option4 nor Option5 is chosen. Option4
        // picks at random; Option5 steps on from lCurrentItem and keeps the new place there.
        const std::int32_t count = m_form.ListView2->count();
        if (m_form.Option4->isChecked()) {
            position = conv::roundToInt32(GetRandomNumber(count));
        } else if (m_form.Option5->isChecked()) {
            show.lCurrentItem = NextInOrder(show.lCurrentItem, count);
            position = show.lCurrentItem;
        }
    });
    report.step(104, [&] { WindowsMediaPlayer1->closeMedia(); });
    report.step(106, [&] {
        setWindowTitle(QStringLiteral("Now playing ") + PlayListItem(m_form, position));
    });
    report.step(108, [&] { show.sCurrentFile = PlayListItem(m_form, position); });
    report.step(110, [&] { WindowsMediaPlayer1->setURL(PlayListItem(m_form, position)); });
    SetStopPosition(report, 112, m_form, *this, advanceTargets());
    // Instead of waiting for the playing state inside this handler, the random start follows
    // when the player reports it, so handlers never nest however long the show runs.
    if (IsTicked(m_form.Check1)) {
        m_randomStartPending = true;
        return;
    }
    // Without a random start the timer is switched on right away.
    SwitchOnTimer(report, 132, m_form, Timer1);
}

void Form4::RandomStartAndTimer(ErrorReport& report) {
    MoveToRandomStart(report, 120, m_form, *this, advanceTargets());
    SwitchOnTimer(report, 132, m_form, Timer1);
}

StopTargets Form4::advanceTargets() {
    // Points at this window's own lFPlayDuration, the length that Timer1_Timer checks.
    return StopTargets{&lFPlayDuration, true, true};
}
