#pragma once

#include <QString>

class QWidget;
class SettingsStore;
struct AppServices;

// True when "Password Mouse Move" holds exactly 1, read at the moment of asking.
bool PasswordLockIsOn(const SettingsStore& settings);

// The stored value is a hash of the password, or empty when none was set.
bool PasswordMatches(const QString& stored, const QString& typed);

// Shows the password dialog owned by `owner`; true when the right password was typed.
bool AskPassword(QWidget* owner, AppServices& services);

// With the lock off, true at once; with the lock on, true when the right password is typed.
bool PasswordAllowsStop(QWidget* owner, AppServices& services);
