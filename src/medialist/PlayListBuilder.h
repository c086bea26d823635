#pragma once

#include "medialist/MediaTypes.h"

#include <QStringList>

class PlayList;
class WalkMonitor;

// Fills the play list up to its cap, adding rows in bulk. Entries past the cap are dropped.
class PlayListBuilder {
public:
    static constexpr int kCap = 32767;

    explicit PlayListBuilder(PlayList& playList,
                             FolderFiles folderFiles = FolderFiles::FirstOfEachVideoType);
    PlayListBuilder(const PlayListBuilder&) = delete;
    PlayListBuilder& operator=(const PlayListBuilder&) = delete;

    int count() const { return m_count; }
    bool isFull() const { return m_count >= kCap; }

    void appendFileList(const QStringList& paths);
    // For the folder-list entry and each of its sub-folders, level by level: the first
    // acceptable file of each folder video type, in type order, or every acceptable media file
    // in natural order. Skipped unless the entry is an existing folder. A file is taken only
    // when its path names a regular file.
    void appendFolderEntry(const QString& entry, WalkMonitor* monitor = nullptr);
    void flush();

    // The folders the play list was read from, where a change would change it: every folder of
    // the walks, and for a folder-list entry that is no folder (yet) the nearest folder above it
    // that exists, where it would appear.
    const QStringList& sourceFolders() const { return m_sourceFolders; }

private:
    void append(const QString& path);

    PlayList& m_playList;
    QStringList m_pending;
    QStringList m_sourceFolders;
    int m_count;
    const FolderFiles m_folderFiles;
    const QList<quint64> m_types;
};
