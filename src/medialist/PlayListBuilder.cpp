#include "medialist/PlayListBuilder.h"

#include "medialist/FileListing.h"
#include "medialist/FolderWalk.h"
#include "medialist/MediaTypes.h"
#include "medialist/NaturalOrder.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"

#include <array>

namespace {

constexpr qsizetype kRowsPerFlush = 4096;

// The first acceptable file of each type in natural order, from one reading of the folder.
QStringList firstFilePerType(const DirectoryReading& reading, const QStringList& types) {
    QList<const DirectoryEntry*> first(types.size(), nullptr);
    for (const DirectoryEntry& entry : reading.entries) {
        if (!IsAcceptableFile(entry))
            continue;
        for (qsizetype type = 0; type < types.size(); ++type) {
            if (HasExtension(entry.name, types[type])) {
                if (!first[type] || NaturalLess(entry.name, first[type]->name))
                    first[type] = &entry;
                break;
            }
        }
    }
    QStringList names;
    for (const DirectoryEntry* entry : first) {
        if (entry)
            names << entry->name;
    }
    return names;
}

QStringList folderVideoTypes() {
    QStringList types;
    for (const QString& type : kFolderVideoTypes.split(QLatin1Char(';'))) {
        if (!type.trimmed().isEmpty())
            types << type;
    }
    return types;
}

} // namespace

PlayListBuilder::PlayListBuilder(ListView& playList)
    : m_playList(playList), m_count(playList.count()), m_types(folderVideoTypes()) {}

void PlayListBuilder::appendFileList(const QStringList& paths) {
    const qsizetype room = std::max(0, kCap - m_count);
    m_pending << paths.mid(0, room);
    m_count += static_cast<int>(std::min(room, paths.size()));
}

void PlayListBuilder::appendFolderEntry(const QString& entry) {
    if (isFull() || entry.isEmpty() || !IsDirectory(entry))
        return;
    VisitFolderTree(entry, [this](const QString& joinPath, const DirectoryReading& reading) {
        for (const QString& name : firstFilePerType(reading, m_types))
            append(NormalizePath(joinPath + name));
        return !isFull();
    });
}

void PlayListBuilder::flush() {
    m_playList.addItems(m_pending);
    m_pending.clear();
}

void PlayListBuilder::append(const QString& path) {
    if (isFull())
        return;
    m_pending << path;
    ++m_count;
    if (m_pending.size() >= kRowsPerFlush)
        flush();
}
