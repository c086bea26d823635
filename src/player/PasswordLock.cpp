#include "player/PasswordLock.h"

#include "platform/AppServices.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/PasswordHash.h"
#include "platform/SettingsStore.h"
#include "player/PasswordDialog.h"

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
    PasswordDialog dialog(services, owner);
    services.dialogs.showModal(dialog);
    return dialog.passwordAccepted();
}

bool PasswordAllowsStop(QWidget* owner, AppServices& services) {
    return !PasswordLockIsOn(services.settings) || AskPassword(owner, services);
}
