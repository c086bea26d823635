#pragma once

#include "platform/MediaPlayer.h"
#include "platform/PasswordChecks.h"

#include <QString>
#include <memory>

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
    // One for all password dialogs, so that wrong passwords count across them.
    std::unique_ptr<PasswordChecks> passwordChecks = std::make_unique<PasswordChecks>();
};
