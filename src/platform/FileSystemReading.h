#pragma once

#include <QList>
#include <QString>
#include <optional>

// One entry of a directory: its name and attribute word (see FileSystem.h).
struct DirectoryEntry {
    QString name;
    quint32 attributes = 0;
};

// Everything one reading of a directory returns, in the order the platform listed it.
struct DirectoryReading {
    quint64 device = 0;
    quint64 inode = 0;
    QList<DirectoryEntry> entries;
};

// Reads a directory once. "." and "..", and names that are not valid UTF-8 (no path the program
// holds can reach them), are left out. nullopt when the directory cannot be opened or read.
std::optional<DirectoryReading> ReadDirectory(const QString& path);
