/*
 * Prepares and drives a show protected by the program's password lock. SaveLockedShow writes the
 * show's settings as raw text, then stores the lock and the password "pw" through SettingsStore.
 * The other helpers use xdotool to find the show's windows by title, then click one until the
 * password dialog comes up.
 */
#include "LockedProgram.h"

#include "PasswordScript.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "platform/SettingsStore.h"

void SaveLockedShow(const TempSettings& settings, const QStringList& clips, int mode, bool loop) {
    // Each arg() call fills the lowest-numbered marker still left, so the six calls fill %1 to %6
    // and leave the %20 in the keys as text. For example, mode 2 writes Option1=False,
    // Option2=True and Option3=False.
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=%2\nOption2=%3\nOption3=%4\n"
                                     "Number%20Of%20Videos=%5\nInfinite%20Loop=%6\nCheck2=0\n")
                          .arg(clips.join(';'))
                          .arg(mode == 1 ? "True" : "False")
                          .arg(mode == 2 ? "True" : "False")
                          .arg(mode == 3 ? "True" : "False")
                          .arg(clips.size())
                          .arg(loop ? 1 : 0));
    SettingsStore store;
    SetPasswordLock(store, QStringLiteral("1"), QStringLiteral("pw"));
    // Flushes so that the lock and the hash reach the settings file now.
    store.flush();
}

QString PlayerWindowTitle(int mode) {
    // Mode 1 matches only a window named exactly "Slideshow". Every other mode matches titles that
    // begin with "Now playing ".
    return mode == 1 ? QStringLiteral("^Slideshow$") : QStringLiteral("^Now playing ");
}

bool AnyWindowNamed(const QString& pattern) {
    // A failed xdotool run counts the same as finding no window.
    return !xdotool({"search", "--onlyvisible", "--name", pattern})
                .value_or(QStringList())
                .isEmpty();
}

bool ClickShowForPassword(int mode) {
    const std::optional<QString> player = waitForWindowNamed(PlayerWindowTitle(mode));
    // Not --sync: with the pointer already there, xdotool waits for a move that never comes.
    return player && xdotool({"mousemove", "--window", *player, "100", "100"}) &&
           xdotool({"click", "1"}) && waitForWindowNamed(kPasswordDialogTitle);
}
