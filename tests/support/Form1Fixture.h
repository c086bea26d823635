#pragma once

#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "app/AppServices.h"
#include "app/Form1.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <memory>

// A main window over a fresh settings file, an empty program folder and scripted dialogs.
// Write the settings file or the program folder and set the player factory first, then load().
struct Form1Fixture {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    ScriptedDialogs dialogs;
    MediaPlayerFactory createPlayer;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<Form1> form;

    Form1& load() {
        store = std::make_unique<SettingsStore>();
        services = std::make_unique<AppServices>(
            AppServices{dialogs, *store, programFolder.path(), createPlayer});
        form = std::make_unique<Form1>(*services);
        form->Form_Load();
        return *form;
    }
    SettingsStore& settings() { return *store; }
    QString stored(const QString& key) const {
        return store->getSetting(key, QStringLiteral("<absent>"));
    }
};
