#pragma once

#include "platform/FileSystemReading.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

// The readings of the folders a walk entered, by their folder-set entry, so that listing their
// files afterwards needs no second reading.
using FolderReadings = QHash<QString, DirectoryReading>;

// Extends the folder set `folders` (paths ending in "/") in place: after the folders given come
// their sub-folders, then the sub-folders of those, level by level. With `recurse` false only
// the direct sub-folders are added. Sub-folders whose names are unsafe, and hidden folders, are
// not added; hidden folders, folders whose path is too long and folders already entered in this
// walk (a link loop) stay in the set but are not entered. A folder that cannot be read is
// removed from the set. Pending events are served while the walk runs.
void CollectSubfolders(QStringList& folders, bool recurse, FolderReadings* readings = nullptr);

// Walks the tree of `folder` and calls `visit` for each folder of its set, in set order, with the
// folder's path ready for a name to be appended ("/" at its end) and the one reading of it.
// Folders that cannot be read are left out. Stops when `visit` returns false.
void VisitFolderTree(
    const QString& folder,
    const std::function<bool(const QString& joinPath, const DirectoryReading& reading)>& visit);
