#pragma once

#include <QString>

class MediaPlayer;
class QWidget;
class SettingsStore;
struct AppServices;

// True when "Password Mouse Move" holds exactly 1, read at the moment of asking.
bool PasswordLockIsOn(const SettingsStore& settings);

// The stored value is a hash of the password, or empty when none was set.
bool PasswordMatches(const QString& stored, const QString& typed);

// Shows the password dialog owned by `owner`; true when the right password was typed.
bool AskPassword(QWidget* owner, AppServices& services);

// A click on a player window: with the lock on, the right password stops the show and closes
// the window's media; with the lock off nothing happens.
void AskPasswordToStop(QWidget* owner, MediaPlayer& player, AppServices& services);
