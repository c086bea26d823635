#include "platform/FileSystemReading.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The type the entry's target has, without a stat call where readdir already tells it.
unsigned targetMode(int folder, const dirent& entry, bool& isLink) {
    isLink = entry.d_type == DT_LNK;
    if (entry.d_type == DT_DIR)
        return S_IFDIR;
    if (entry.d_type == DT_REG)
        return S_IFREG;
    struct stat info {};
    if (entry.d_type == DT_UNKNOWN) {
        if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return 0;
        isLink = S_ISLNK(info.st_mode);
        if (!isLink)
            return info.st_mode;
    }
    if (!isLink)
        return DTTOIF(entry.d_type);
    return ::fstatat(folder, entry.d_name, &info, 0) == 0 ? info.st_mode : 0;
}

} // namespace

std::optional<DirectoryReading> ReadDirectory(const QString& path) {
    DIR* stream = ::opendir(QFile::encodeName(path).constData());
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
        const unsigned mode = targetMode(folder, *entry, isLink);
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
