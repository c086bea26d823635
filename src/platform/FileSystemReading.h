#pragma once

#include <QList>
#include <QString>
#include <optional>

// One entry of a directory: where its name lies in the reading's names, and its attribute word
// (see FileSystem.h). An entry that is not a folder has the word a query of its path would give:
// one whose path cannot be queried (in a folder that may be listed but not searched, a path too
// long, a broken link) is no file, so every file of a reading can be opened.
struct DirectoryEntry {
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    quint32 attributes = 0;
};

// Everything one reading of a directory returns, in the order the platform listed it. The names
// are kept back to back in one text, so a reading costs a few allocations, not one per entry.
struct DirectoryReading {
    quint64 device = 0;
    quint64 inode = 0;
    QString names;
    QList<DirectoryEntry> entries;

    QStringView name(const DirectoryEntry& entry) const {
        return QStringView(names).sliced(entry.nameStart, entry.nameLength);
    }
};

// Reads a directory once. "." and "..", and names that are not valid UTF-8 (no path the program
// holds can reach them), are left out. nullopt when the directory cannot be opened or read.
std::optional<DirectoryReading> ReadDirectory(const QString& path);

// The st_mode of what the entry `name` of the open folder `folder` leads to (0 when that cannot
// be queried), taken from the listing's type `type` (a dirent d_type) where it tells, with a look-up
// only for a link or an unknown type; `isLink` tells whether the entry itself is a link.
unsigned EntryTargetMode(int folder, const char* name, unsigned char type, bool& isLink);
