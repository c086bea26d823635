#pragma once

#include "platform/FolderWatcher.h"
#include "platform/PasswordChecks.h"
#include "platform/PasswordHash.h"

#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class MediaPlayer;
class QWidget;
class ScreenSaverInhibitor;
class SettingsStore;

// Makes the player of a new player window; tests pass one that makes the scripted player.
using MediaPlayerFactory = std::function<MediaPlayer*(QWidget* parent)>;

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
    // What a new password is hashed with.
    password::Cost passwordCost = password::Cost::interactive();
    // Watches the listed folders while a show runs; tests pass a scripted one.
    FolderWatcherFactory createFolderWatcher = MakeSystemFolderWatcher;
};
