#pragma once

#include "RecordingScreenSaver.h"
#include "ScriptedDialogs.h"
#include "ScriptedFolderWatcher.h"
#include "TempSettings.h"
#include "platform/AppServices.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

// The main window's list area: the three lists, the list buttons and the window pointer, with
// the controller wired to them over scripted dialogs and a fresh settings file. As in the main
// window, the controller is the window's last child, so the window's teardown frees the lists
// while the controller still watches them.
struct MediaListFixture {
    TempSettings settingsFolder;
    ScriptedDialogs dialogs;
    SettingsStore store;
    QTemporaryDir programFolder;
    RecordingScreenSaver screenSaver;
    ScriptedFolderWatcher* watcher = nullptr; // the controller's
    AppServices services{.dialogs = dialogs,
                         .settings = store,
                         .programFolder = programFolder.path(),
                         .createPlayer = {},
                         .screenSaver = screenSaver,
                         .createFolderWatcher = [this] {
                             auto made = std::make_unique<ScriptedFolderWatcher>();
                             watcher = made.get();
                             return made;
                         }};
    QWidget window;
    WindowPointer* pointer = new WindowPointer(&window);
    ListView* fileList = new ListView(&window);
    ListView* folderList = new ListView(&window);
    QPushButton* addFilesButton = new QPushButton(&window);
    QPushButton* clearFilesButton = new QPushButton(&window);
    QPushButton* addFolderFilesButton = new QPushButton(&window);
    QPushButton* sampleFilesButton = new QPushButton(&window);
    QPushButton* clearFoldersButton = new QPushButton(&window);
    QPushButton* addFolderButton = new QPushButton(&window);
    QPushButton* addSubfoldersButton = new QPushButton(&window);
    MediaListController& controller = *new MediaListController(
        MediaListWidgets{&window, pointer, fileList, folderList, addFilesButton, clearFilesButton,
                         addFolderFilesButton, sampleFilesButton, clearFoldersButton,
                         addFolderButton, addSubfoldersButton},
        services, &window);

    // The columns the main window gives the lists at start-up: rows without a column cannot
    // be selected or hit.
    MediaListFixture() {
        for (ListView* list : {fileList, folderList})
            list->addColumn(QStringLiteral(" Video File(s)"));
        folderList->addColumn(QString());
    }

    QStringList playList() const { return controller.playList().paths(); }
    QString stored(const QString& key) const {
        return store.getSetting(key, QStringLiteral("<absent>"));
    }
    // Makes every later write of the store fail: a folder stands where the file should be.
    void breakStore() const {
        QFile::remove(settingsFolder.fileName());
        QDir().mkpath(settingsFolder.fileName());
    }
};
