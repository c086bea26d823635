#pragma once

#include "platform/FileSystemReading.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

// What walks have seen so far: the folders they read and the files those held.
struct WalkProgress {
    int folders = 0;
    qint64 files = 0;
};

// Follows walks as they go and ends them early. One monitor may follow several walks (a
// rebuild walks each listed folder), whose counts then add up.
class WalkMonitor {
public:
    // `goOn` hears how far the walks have come, each time they serve pending events, and tells
    // whether they go on: a window closed by one of those events ends them.
    explicit WalkMonitor(std::function<bool(const WalkProgress&)> goOn);

    void counted(const DirectoryReading& reading);
    // Asks `goOn`; once it has said no, the answer stays no.
    bool goOn();
    bool stopped() const { return m_stopped; }

private:
    std::function<bool(const WalkProgress&)> m_goOn;
    WalkProgress m_progress;
    bool m_stopped = false;
};

// The readings of the folders a walk entered, by their folder-set entry, so that listing their
// files afterwards needs no second reading.
using FolderReadings = QHash<QString, DirectoryReading>;

// Extends the folder set `folders` (paths ending in "/") in place: after the folders given come
// their sub-folders, then the sub-folders of those, level by level. With `recurse` false only
// the direct sub-folders are added. Sub-folders whose names are unsafe, and hidden folders, are
// not added; hidden folders and folders whose path is too long stay in the set but are not
// entered. A folder that cannot be read, and one already entered in this walk under another path
// (through a link), is removed from the set. Pending events are served while the walk runs; when `monitor` stops it,
// the set holds what was found so far.
void CollectSubfolders(QStringList& folders, bool recurse, FolderReadings* readings = nullptr,
                       WalkMonitor* monitor = nullptr);

// Walks the tree of `folder` and calls `visit` for each folder of its set, in set order, with the
// folder's path ready for a name to be appended ("/" at its end) and the one reading of it.
// Folders that cannot be read are left out. Stops when `visit` returns false or `monitor` stops
// the walk.
void VisitFolderTree(
    const QString& folder,
    const std::function<bool(const QString& joinPath, const DirectoryReading& reading)>& visit,
    WalkMonitor* monitor = nullptr);
