#pragma once

#include "platform/MediaPlayer.h"

#include <QString>

class Dialogs;
class ScreenSaverInhibitor;
class SettingsStore;

// The platform services a window works with; main.cpp makes the real ones, tests doubles.
struct AppServices {
    Dialogs& dialogs;
    SettingsStore& settings;
    QString programFolder;
    MediaPlayerFactory createPlayer;
    // Held while a show runs.
    ScreenSaverInhibitor& screenSaver;
};
