#pragma once

#include "medialist/MediaTypes.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QThread;
class WalkMonitor;

// What a play list is built from: the file list and the folder list, as their texts, and what
// a listed folder gives.
struct PlayListSources {
    QStringList files;
    QStringList folders;
    FolderFiles folderFiles = FolderFiles::FirstOfEachVideoType;
    bool operator==(const PlayListSources&) const = default;
};

// A play list built from its sources, with the folders it was read from.
struct RebuiltPlayList {
    PlayListSources sources;
    QStringList paths;
    QStringList sourceFolders;
};

// Builds a play list as the rebuild does, without boxes: a failure is logged and the rebuild
// goes on with the next folder-list entry. Runs on any thread.
RebuiltPlayList BuildPlayList(const PlayListSources& sources, WalkMonitor& monitor);

// Builds play lists on a thread of its own, one at a time, and hands each result back on the
// thread that asked, so that reading large or slow folders never holds the window or a show.
class BackgroundRebuild : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Ends the running rebuild early and waits for its thread.
    ~BackgroundRebuild() override;

    // Builds from `sources`. While a rebuild runs, the sources asked for last wait for its end.
    void request(const PlayListSources& sources);
    // Drops what runs and what waits: nothing more is handed back until the next request.
    void cancel();

signals:
    void rebuilt(const RebuiltPlayList& result);

private:
    void startNext();

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    std::optional<PlayListSources> m_waiting;
};
