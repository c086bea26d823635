#pragma once

class QWidget;
class SettingsStore;
struct AppServices;

// True when "Password Mouse Move" holds exactly 1, read at the moment of asking.
bool PasswordLockIsOn(const SettingsStore& settings);

// Shows the password dialog owned by `owner`; true when the right password was typed. False
// also when `owner` went away while the dialog was open: a caller that may have gone with it
// must then touch nothing of it.
bool AskPassword(QWidget* owner, AppServices& services);

// With the lock off, true at once; with the lock on, as AskPassword.
bool PasswordAllowsStop(QWidget* owner, AppServices& services);
