#include "medialist/PlayListBuilder.h"

#include "medialist/FileListing.h"
#include "medialist/FolderWalk.h"
#include "medialist/MediaTypes.h"
#include "medialist/NaturalOrder.h"
#include "platform/FileSystem.h"
#include "medialist/PlayList.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>
#include <algorithm>

namespace {

constexpr qsizetype kRowsPerFlush = 4096;

// An extension of up to eight ASCII characters as one number, in lower case; 0 for any other.
// The types compare as these numbers, which keeps the test of every name of a large tree cheap.
quint64 extensionKey(QStringView extension) {
    if (extension.isEmpty() || extension.size() > 8)
        return 0;
    quint64 key = 0;
    for (const QChar c : extension) {
        const char16_t unit = c.unicode();
        if (unit == 0 || unit > 127)
            return 0;
        key = key << 8 | (unit >= u'A' && unit <= u'Z' ? unit + 32 : unit);
    }
    return key;
}

QList<quint64> typeKeys(FolderFiles folderFiles) {
    const QStringList names = folderFiles == FolderFiles::EveryMediaFile
                                  ? kEveryFileVideoTypes + kPictureTypes
                                  : kFolderVideoTypes.split(QLatin1Char(';'));
    QList<quint64> types;
    for (const QString& type : names) {
        if (!type.trimmed().isEmpty())
            types << extensionKey(type);
    }
    return types;
}

bool HasTypeOf(QStringView name, const QList<quint64>& types) {
    const quint64 key = extensionKey(ExtensionOf(name));
    return key && types.contains(key);
}

// The first acceptable file of each type in natural order, from one reading of the folder. The
// types hold no ".", so a name has a type when its last extension is that type.
QList<QStringView> firstFilePerType(const DirectoryReading& reading, const QList<quint64>& types) {
    QList<QStringView> least(types.size());
    for (const DirectoryEntry& entry : reading.entries) {
        const QStringView name = reading.name(entry);
        const quint64 key = extensionKey(ExtensionOf(name));
        const qsizetype type = key ? types.indexOf(key) : -1;
        if (type >= 0 && IsAcceptableFile(name, entry.attributes) &&
            (least[type].isNull() || NaturalLess(name, least[type])))
            least[type] = name;
    }
    least.removeIf([](QStringView name) { return name.isNull(); });
    return least;
}

// Every acceptable file of the folder whose type is one of `types`, in natural order, from one
// reading of the folder.
QList<QStringView> everyFileOfTypes(const DirectoryReading& reading, const QList<quint64>& types) {
    QList<QStringView> names;
    for (const DirectoryEntry& entry : reading.entries) {
        const QStringView name = reading.name(entry);
        if (HasTypeOf(name, types) && IsAcceptableFile(name, entry.attributes))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

// The folder nearest above `path` that exists; empty when none does.
QString NearestExistingFolder(const QString& path) {
    QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
    while (!IsDirectory(folder)) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            return {};
        folder = above;
    }
    return folder;
}

} // namespace

PlayListBuilder::PlayListBuilder(PlayList& playList, FolderFiles folderFiles)
    : m_playList(playList), m_count(playList.count()), m_folderFiles(folderFiles),
      m_types(typeKeys(folderFiles)) {}

void PlayListBuilder::appendFileList(const QStringList& paths) {
    const qsizetype room = std::max(0, kCap - m_count);
    m_pending << paths.mid(0, room);
    m_count += static_cast<int>(std::min(room, paths.size()));
}

void PlayListBuilder::appendFolderEntry(const QString& entry, WalkMonitor* monitor) {
    if (isFull() || entry.isEmpty())
        return;
    if (!IsDirectory(entry)) {
        if (const QString above = NearestExistingFolder(entry); !above.isEmpty())
            m_sourceFolders << above;
        return;
    }
    VisitFolderTree(
        entry,
        [this](const QString& joinPath, const DirectoryReading& reading) {
            // A name holds no "/", so normalising the folder once equals normalising each path.
            const QString folder = NormalizePath(joinPath);
            m_sourceFolders << QDir::cleanPath(folder);
            const QList<QStringView> names = m_folderFiles == FolderFiles::EveryMediaFile
                                                 ? everyFileOfTypes(reading, m_types)
                                                 : firstFilePerType(reading, m_types);
            for (const QStringView name : names)
                append(folder % name);
            return !isFull();
        },
        monitor);
}

void PlayListBuilder::flush() {
    m_playList.append(m_pending);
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
