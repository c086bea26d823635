/*
 * Decides whether stopping a show needs the password and asks for it: PasswordAllowsStop reads the
 * lock setting and, only when it is on, runs AskPassword's modal dialog.
 */
#include "player/PasswordLock.h"

#include "platform/AppServices.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/OwnerInFront.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "player/PasswordDialog.h"

#include <QPointer>

bool PasswordLockIsOn(const SettingsStore& settings) {
    const QString value = settings.getSetting(settings_key::kPasswordLock, QStringLiteral("0"));
    // A value of 1 or 1.0 turns the lock on, while 2, a blank value or text leaves it off.
    return conv::isNumeric(value) && conv::toDouble(value) == 1.0;
}

bool AskPassword(QWidget* owner, AppServices& services) {
    const QPointer<QWidget> ownerAlive(owner);
    // On the heap: its parent deletes it if it goes first. In front of a show that covers the
    // owner.
    const QPointer<PasswordDialog> dialog = new PasswordDialog(services, OwnerInFront(owner));
    services.dialogs.showModal(*dialog);
    // If the parent deletes the dialog during showModal, the QPointer reads null and the answer is
    // false.
    const bool accepted = dialog && dialog->passwordAccepted() && (!owner || ownerAlive);
    delete dialog.data();
    return accepted;
}

bool PasswordAllowsStop(QWidget* owner, AppServices& services) {
    return !PasswordLockIsOn(services.settings) || AskPassword(owner, services);
}
