#include "slideshow/SlideshowController.h"

#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "player/Form2.h"
#include "player/Form4.h"
#include "player/PlayLengthTimer.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/SlideshowState.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>

namespace {

MediaPlayer* LoadedPlayer(PlayerWindow* window) {
    return window && window->isLoaded() ? window->WindowsMediaPlayer1 : nullptr;
}

} // namespace

SlideshowController::SlideshowController(Form1& form, QObject* parent)
    : QObject(parent), m_form(form) {
    connect(form.PushButton2, &QPushButton::clicked, this, &SlideshowController::PushButton2_Click);
    connect(&form.Timer2, &QTimer::timeout, this, &SlideshowController::Timer2_Timer);
    connect(&form.Timer4, &QTimer::timeout, this, &SlideshowController::Timer4_Timer);
}

SlideshowController::~SlideshowController() {
    // The player windows read the main window's controls, so none may outlive it.
    for (const QPointer<PlayerWindow>& window : std::as_const(m_windows))
        delete window.data();
}

void SlideshowController::track(PlayerWindow* window) {
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    // Looked at once the window is wholly gone.
    connect(window, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &SlideshowController::updateRunning); });
    updateRunning();
}

bool SlideshowController::isShowRunning() const {
    return m_running || std::any_of(m_windows.begin(), m_windows.end(),
                                    [](const QPointer<PlayerWindow>& window) {
                                        return window && window->isLoaded();
                                    });
}

void SlideshowController::stopAndHideWindows() {
    for (const QPointer<PlayerWindow>& window : std::as_const(m_windows))
        if (window) {
            window->hide();
            window->WindowsMediaPlayer1->closeMedia();
        }
}

void SlideshowController::updateRunning() {
    const bool running = isShowRunning();
    if (running == m_reportedRunning)
        return;
    m_reportedRunning = running;
    emit showRunningChanged(running);
}

void SlideshowController::PushButton2_Click() {
    // A click served while a show waits for its player must not start a second show inside
    // the first.
    if (m_running) {
        if (m_showWindow)
            m_showWindow->showInFront();
        return;
    }
    m_form.CommitPassword();
    Dialogs& dialogs = m_form.services().dialogs;
    ErrorReport report(dialogs, QStringLiteral("Form1.PushButton2_Click"), &m_form);
    const std::int32_t count = m_form.ListView2->count();
    if (count == 0) {
        dialogs.messageBox(&m_form, QStringLiteral("No files added."), MessageButtons::Ok,
                           MessageIcon::None, ApplicationTitle());
        return;
    }
    const bool tooFew = report.test(100, [&] {
        // The number is read in every mode, so a bad one is reported in every mode.
        const std::int16_t windows = conv::toInt16(m_form.Text3->text());
        return m_form.Option3->isChecked() && count < windows;
    });
    if (tooFew) {
        dialogs.messageBox(&m_form,
                           QStringLiteral("Total number of videos in the list must be greater "
                                          "than ") +
                               m_form.Text3->text(),
                           MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
        return;
    }
    PlayOrder order;
    {
        const QScopedValueRollback<bool> running(m_running, true);
        updateRunning();
        if (m_form.Option3->isChecked())
            StartSeveralWindows(report, order);
        else
            RunSingleWindowShow(report, order);
    }
    updateRunning();
}

void SlideshowController::Timer2_Timer() {
    StopAtPlayLength(m_form.Timer2, LoadedPlayer(m_form2), Slideshow().lStopAtSeconds);
}

void SlideshowController::Timer4_Timer() {
    StopAtPlayLength(m_form.Timer4, LoadedPlayer(m_form4), Slideshow().lStopAtSeconds);
}
