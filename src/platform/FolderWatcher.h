#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// Tells when the entries of some folders change: a name added, removed or renamed in one of
// them, or the folder itself gone. Each folder is watched on its own, without its sub-folders.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches exactly `folders` from now on. False when some of them could not be watched (the
    // system's limit of watches, a folder gone meanwhile): their changes go untold.
    virtual bool watch(const QStringList& folders) = 0;

signals:
    void changed();
};

using FolderWatcherFactory = std::function<std::unique_ptr<FolderWatcher>()>;

// The system's watcher (inotify on Linux).
std::unique_ptr<FolderWatcher> MakeSystemFolderWatcher();
