#pragma once

#include "player/PlayerWindow.h"
#include "slideshow/FailureBackoff.h"

#include <QTimer>
#include <cstdint>

class ErrorReport;
struct StopTargets;

// The sizeable player window. In the single sizeable mode Start Slideshow drives the one
// shared window; in the several-windows mode each window advances by itself when its item
// ends, and its own Timer1 cuts items at lFPlayDuration.
class Form4 : public PlayerWindow {
    Q_OBJECT
public:
    // The one window of a single sizeable show is driven by Start Slideshow and never
    // advances by itself, even when the several-windows mode is chosen during its show.
    enum class Driver { Itself, Show };

    Form4(Form1& form, Driver driver);

    std::int32_t lFPlayDuration = 0;
    QTimer Timer1;

    void Timer1_Timer();

protected:
    void Form_Resize() override;
    void Form_QueryUnload() override;

private:
    void Form_Load();
    void WindowsMediaPlayer1_PlayStateChange(int newState);
    void PlayNextItem(ErrorReport& report);
    ErrorReport playStateReport();
    void RandomStartAndTimer(ErrorReport& report);
    // The advance keeps lStopAtSeconds and lFPlayDuration together.
    StopTargets advanceTargets();

    Driver m_driver;
    bool m_randomStartPending = false; // the item moves to a random start once it plays
    FailureBackoff m_failures;
    QTimer m_retry; // the next item after a pass in which nothing could be played
};
