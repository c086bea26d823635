#include "platform/FileSystemReading.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether names inside the folder can be looked up. A folder that may be listed but not searched
// lists names whose files cannot be opened; one test answers for all of them.
bool isSearchable(int folder) {
    return ::faccessat(folder, ".", X_OK, AT_EACCESS) == 0;
}

} // namespace

unsigned EntryTargetMode(int folder, const char* name, unsigned char type, bool& isLink) {
    isLink = type == DT_LNK;
    if (type == DT_DIR)
        return S_IFDIR;
    if (type == DT_REG)
        return S_IFREG;
    struct stat info {};
    if (type == DT_UNKNOWN) {
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return 0;
        isLink = S_ISLNK(info.st_mode);
        if (!isLink)
            return info.st_mode;
    }
    if (!isLink)
        return DTTOIF(type);
    return ::fstatat(folder, name, &info, 0) == 0 ? info.st_mode : 0;
}

std::optional<DirectoryReading> ReadDirectory(const QString& path) {
    // The folder's path with its separator: a longer path than the platform takes cannot be
    // opened.
    const QByteArray encodedPath = QFile::encodeName(path);
    const qsizetype joinBytes = encodedPath.size() + (encodedPath.endsWith('/') ? 0 : 1);
    DIR* stream = ::opendir(encodedPath.constData());
    if (!stream)
        return std::nullopt;
    const auto closeStream = qScopeGuard([stream] { ::closedir(stream); });
    const int folder = ::dirfd(stream);

    DirectoryReading reading;
    struct stat own {};
    if (::fstat(folder, &own) != 0)
        return std::nullopt;
    reading.device = own.st_dev;
    reading.inode = own.st_ino;

    std::optional<bool> searchable;
    const auto folderSearchable = [&] {
        if (!searchable)
            searchable = isSearchable(folder);
        return *searchable;
    };
    QByteArray rawNames; // entries hold byte offsets into it until the names are decoded
    rawNames.reserve(2048);
    for (;;) {
        errno = 0; // readdir tells its end from a failure only by errno
        const dirent* entry = ::readdir(stream);
        if (!entry)
            break;
        const QByteArrayView raw(entry->d_name);
        if (raw == "." || raw == ".." || !raw.isValidUtf8())
            continue;
        bool isLink = false;
        unsigned mode = EntryTargetMode(folder, entry->d_name, entry->d_type, isLink);
        // A regular file needs no look-up of its own, but only a searchable folder's files open.
        if (!S_ISDIR(mode) && (joinBytes + raw.size() > kMaxPathBytes ||
                               (entry->d_type == DT_REG && !folderSearchable())))
            mode = 0;
        reading.entries.append(
            {rawNames.size(), raw.size(), AttributeWord(IsHiddenName(raw), mode, isLink)});
        rawNames.append(raw);
    }
    if (errno != 0)
        return std::nullopt;

    reading.names = QString::fromUtf8(rawNames);
    if (reading.names.size() == rawNames.size())
        return reading; // all ASCII: the byte offsets are the offsets in the text
    // Otherwise each name is decoded on its own to find where it lies. UTF-16 never takes more
    // units than UTF-8 takes bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    reading.names.resize(rawNames.size());
    QChar* const first = reading.names.data();
    QChar* end = first;
    for (DirectoryEntry& entry : reading.entries) {
        QChar* const name = end;
        end = decoder.appendToBuffer(
            end, QByteArrayView(rawNames).sliced(entry.nameStart, entry.nameLength));
        entry.nameStart = name - first;
        entry.nameLength = end - name;
    }
    reading.names.truncate(end - first);
    return reading;
}
