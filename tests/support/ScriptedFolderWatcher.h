#pragma once

#include "platform/FolderWatcher.h"

// Stands for the system's watcher: what it was asked to watch last, and how many folders it can
// watch; the test says when something changed.
struct ScriptedFolderWatcher : FolderWatcher {
    QStringList watched;
    qsizetype most = -1; // none: no limit

    bool watch(const QStringList& folders) override {
        watched = most < 0 ? folders : folders.mid(0, most);
        return most < 0 || folders.size() <= most;
    }
    void change() { emit changed(); }
};
