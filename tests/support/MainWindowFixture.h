#pragma once

#include "RecordingScreenSaver.h"
#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "platform/AppServices.h"
#include "app/MainWindow.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

// A main window over a fresh settings file, an empty program folder and scripted dialogs.
// Write the settings file or the program folder and set the player factory first, then load().
struct MainWindowFixture {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    ScriptedDialogs dialogs;
    MediaPlayerFactory createPlayer;
    RecordingScreenSaver screenSaver;
    // The hash's strength is not what these tests check; one test keeps the program's own cost
    // by emptying this.
    std::optional<password::Cost> passwordCost = password::Cost::least();
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<MainWindow> form;

    MainWindow& load() {
        store = std::make_unique<SettingsStore>();
        services = std::make_unique<AppServices>(
            AppServices{dialogs, *store, programFolder.path(), createPlayer, screenSaver});
        if (passwordCost)
            services->passwordCost = *passwordCost;
        form = std::make_unique<MainWindow>(*services);
        form->load();
        return *form;
    }
    SettingsStore& settings() { return *store; }
    QString stored(const QString& key) const {
        return store->getSetting(key, QStringLiteral("<absent>"));
    }
};
