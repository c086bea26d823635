#pragma once

#include <QString>
#include <cstdint>

// The variables a running show shares between the main window, the player windows, their keys,
// the password lock and the timers. One copy for the process.
struct SlideshowState {
    bool bStopSlideshow = false;
    bool bPasswordAccepted = false;
    std::int32_t lStopAtSeconds = 0;
    std::int32_t lCurrentItem = 0;
    QString sCurrentFile;
};

SlideshowState& Slideshow();
