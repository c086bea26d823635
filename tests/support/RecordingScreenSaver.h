#pragma once

#include "platform/ScreenSaverInhibitor.h"

// Stands for the session's screen saver: whether it is held off now, and how often it was.
struct RecordingScreenSaver : ScreenSaverInhibitor {
    bool held = false;
    int holds = 0;

    void hold() override {
        if (!held)
            ++holds;
        held = true;
    }
    void release() override { held = false; }
};
