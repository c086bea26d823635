#include "player/PasswordLock.h"

#include "app/AppServices.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/MediaPlayer.h"
#include "platform/PasswordHash.h"
#include "platform/SettingsStore.h"
#include "player/Form3.h"
#include "slideshow/SlideshowState.h"

bool PasswordLockIsOn(const SettingsStore& settings) {
    const QString value =
        settings.getSetting(QStringLiteral("Password Mouse Move"), QStringLiteral("0"));
    return conv::isNumeric(value) && conv::toDouble(value) == 1.0;
}

bool PasswordMatches(const QString& stored, const QString& typed) {
    if (password::isHash(stored))
        return password::verify(stored, typed);
    // Only an empty store can get here once start-up has hashed an older plain password.
    return stored == typed;
}

bool AskPassword(QWidget* owner, AppServices& services) {
    Slideshow().bPasswordAccepted = false;
    Form3 dialog(services, owner);
    services.dialogs.showModal(dialog);
    return Slideshow().bPasswordAccepted;
}

void AskPasswordToStop(QWidget* owner, MediaPlayer& player, AppServices& services) {
    if (!PasswordLockIsOn(services.settings))
        return;
    if (AskPassword(owner, services)) {
        Slideshow().bStopSlideshow = true;
        player.closeMedia();
    }
}
