#pragma once

#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "app/AppServices.h"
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
    AppServices services{dialogs, store, programFolder.path(), {}};
    QWidget window;
    WindowPointer* pointer = new WindowPointer(&window);
    ListView* ListView1 = new ListView(&window);
    ListView* ListView2 = new ListView(&window);
    ListView* ListView5 = new ListView(&window);
    QPushButton* PushButton1 = new QPushButton(&window);
    QPushButton* PushButton3 = new QPushButton(&window);
    QPushButton* PushButton4 = new QPushButton(&window);
    QPushButton* PushButton5 = new QPushButton(&window);
    QPushButton* PushButton7 = new QPushButton(&window);
    QPushButton* PushButton15 = new QPushButton(&window);
    QPushButton* PushButton21 = new QPushButton(&window);
    MediaListController& controller = *new MediaListController(
        MediaListWidgets{&window, pointer, ListView1, ListView2, ListView5, PushButton1,
                         PushButton3, PushButton4, PushButton5, PushButton7, PushButton15,
                         PushButton21},
        services, &window);

    // The columns the main window gives the lists at start-up: rows without a column cannot
    // be selected or hit.
    MediaListFixture() {
        for (ListView* list : {ListView1, ListView2, ListView5})
            list->addColumn(QStringLiteral(" Video File(s)"));
        ListView5->addColumn(QString());
    }

    QStringList playList() const { return ListView2->texts(); }
    QString stored(const QString& key) const {
        return store.getSetting(key, QStringLiteral("<absent>"));
    }
    // Makes every later write of the store fail: a folder stands where the file should be.
    void breakStore() const {
        QFile::remove(settingsFolder.fileName());
        QDir().mkpath(settingsFolder.fileName());
    }
};
