#pragma once

#include <QString>
#include <QStringList>

class TempSettings;

// The program's own password lock, driven from outside through xdotool. Play modes: 1
// fullscreen, 2 sizeable, 3 several windows.

inline const QString kPasswordDialogTitle = QStringLiteral("^Enter Password$");

// Saves a show of `clips` with the lock on and the password "pw". The several-windows mode
// opens one window for each clip; the other modes play the clips one after the other.
void SaveLockedShow(const TempSettings& settings, const QStringList& clips, int mode, bool loop);

// A pattern for xdotool that matches the titles of the show's windows.
QString PlayerWindowTitle(int mode);

bool AnyWindowNamed(const QString& pattern);

// Clicks the picture of a show's window and waits until the password is asked for.
bool ClickShowForPassword(int mode);
