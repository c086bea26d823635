#pragma once

#include <QString>
#include <functional>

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
};
