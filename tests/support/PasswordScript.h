#pragma once

#include "ScriptedDialogs.h"
#include "platform/PasswordHash.h"
#include "platform/SettingsStore.h"
#include "player/Form3.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

// Stores the lock setting and the password as the options panel would: a hash, or nothing.
inline void SetPasswordLock(SettingsStore& settings, const QString& lockValue,
                            const QString& password) {
    settings.saveSetting(QStringLiteral("Password Mouse Move"), lockValue);
    settings.saveSetting(QStringLiteral("Password"),
                         password.isEmpty() ? QString() : password::hash(password));
}

inline void PressOk(Form3& dialog) {
    dialog.PushButton1->click();
}

// Answers every password dialog from now on: types `entry`, then `finish` ends the dialog.
inline void AnswerPassword(ScriptedDialogs& dialogs, const QString& entry,
                           std::function<void(Form3&)> finish = PressOk) {
    dialogs.whileModal = [entry, finish](QDialog& dialog) {
        auto& form = static_cast<Form3&>(dialog);
        QTest::keyClicks(form.Text2, entry);
        finish(form);
    };
}
