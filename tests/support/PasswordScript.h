#pragma once

#include "ScriptedDialogs.h"
#include "platform/PasswordHash.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "player/PasswordDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

// Stores the lock setting and the password as the options panel would: a hash, or nothing. The
// hash has the least cost, as these tests are about the lock, not the hash's strength.
inline void SetPasswordLock(SettingsStore& settings, const QString& lockValue,
                            const QString& password) {
    settings.saveSetting(settings_key::kPasswordLock, lockValue);
    settings.saveSetting(settings_key::kPassword,
                         password.isEmpty() ? QString() : password::hash(password, password::Cost::least()));
}

// The typed password is checked on a worker thread: the dialog closes once the answer is in
// and, for a wrong one, its box has been answered.
inline void WaitForAnswer(PasswordDialog& dialog) {
    const QPointer<PasswordDialog> alive(&dialog);
    QVERIFY2(QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 60000),
             "the password dialog did not answer");
}

inline void PressOk(PasswordDialog& dialog) {
    dialog.okButton->click();
    WaitForAnswer(dialog);
}

// Answers every password dialog from now on: types `entry`, then `finish` ends the dialog.
inline void AnswerPassword(ScriptedDialogs& dialogs, const QString& entry,
                           std::function<void(PasswordDialog&)> finish = PressOk) {
    dialogs.whileModal = [entry, finish](QDialog& modal) {
        auto& dialog = static_cast<PasswordDialog&>(modal);
        QTest::keyClicks(dialog.passwordEdit, entry);
        finish(dialog);
    };
}
