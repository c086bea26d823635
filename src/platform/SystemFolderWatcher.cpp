/*
 * Adapts QFileSystemWatcher to the FolderWatcher interface, which the factory at the end hands out
 * behind a unique_ptr. Each watch call diffs the given list against what is watched now and
 * removes or adds only the difference, and every directoryChanged from Qt is passed on as changed.
 */
#include "platform/FolderWatcher.h"

#include <QFileSystemWatcher>
#include <QSet>

namespace {

class SystemFolderWatcher : public FolderWatcher {
public:
    SystemFolderWatcher() {
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::changed);
    }

    bool watch(const QStringList& folders) override {
        const QSet<QString> wanted(folders.cbegin(), folders.cend());
        const QStringList watched = m_watcher.directories();
        QStringList gone;
        for (const QString& folder : watched) {
            if (!wanted.contains(folder))
                gone << folder;
        }
        if (!gone.isEmpty())
            m_watcher.removePaths(gone);
        const QSet<QString> kept(watched.cbegin(), watched.cend());
        QStringList added;
        for (const QString& folder : wanted) {
            if (!kept.contains(folder))
                added << folder;
        }
        // True when nothing new was needed or Qt took every new folder, since addPaths returns the
        // paths it could not watch.
        return added.isEmpty() || m_watcher.addPaths(added).isEmpty();
    }

private:
    QFileSystemWatcher m_watcher;
};

} // namespace

std::unique_ptr<FolderWatcher> MakeSystemFolderWatcher() {
    return std::make_unique<SystemFolderWatcher>();
}
