/*
 * Answers questions about paths on a POSIX system: attribute words built from lstat and stat,
 * whether a path exists or names a regular file, whether a name holds unsafe characters, and
 * collapsing doubled separators. FileAttributes strips trailing separators, lstats the entry
 * itself, follows a link with stat, and hands the target's mode, the hidden-name test and the link
 * flag to AttributeWord. IsDirectory builds on FileAttributes, while FileExists and CanOpenFile
 * follow links through statOf.
 */
#include "platform/FileSystem.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The path without its trailing separators, except for the root itself.
QByteArray withoutTrailingSeparators(const QString& path) {
    // Stripped so that lstat judges the entry itself and the text after the last "/" is its own
    // name: "/a/.b//" becomes "/a/.b", and "/" stays "/".
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return bytes;
}

std::optional<struct stat> statOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

bool IsHiddenName(QByteArrayView name) {
    return name.startsWith('.') && name != "." && name != "..";
}

quint32 AttributeWord(bool hiddenName, unsigned targetMode, bool isLink) {
    const bool isDirectory = S_ISDIR(targetMode);
    quint32 word = 0;
    // A device, FIFO or socket, or a target mode of 0, gets neither Directory nor Archive.
    if (isDirectory)
        word |= attributes::Directory;
    else if (S_ISREG(targetMode))
        word |= attributes::Archive;
    if (hiddenName) {
        word |= attributes::Hidden;
        // A hidden folder such as ".cache" gets 2 | 4 | 16 = 22.
        if (isDirectory)
            word |= attributes::System;
    }
    if (isLink)
        word |= attributes::ReparsePoint;
    return word;
}

std::optional<quint32> FileAttributes(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray bytes = withoutTrailingSeparators(path);
    struct stat own {};
    if (::lstat(bytes.constData(), &own) != 0)
        return std::nullopt;
    const bool isLink = S_ISLNK(own.st_mode);
    struct stat target {};
    const unsigned targetMode =
        !isLink ? own.st_mode : (::stat(bytes.constData(), &target) == 0 ? target.st_mode : 0);
    // With no "/", lastIndexOf gives -1 and the slice starts at 0, the whole name; for "/" the
    // slice is empty and so not hidden.
    return AttributeWord(IsHiddenName(QByteArrayView(bytes).sliced(bytes.lastIndexOf('/') + 1)),
                         targetMode, isLink);
}

bool IsDirectory(const QString& path) {
    const std::optional<quint32> word = FileAttributes(path);
    // Links are followed, so a link to a folder counts and a broken link does not.
    return word && (*word & attributes::Directory);
}

bool FileExists(const QString& path) {
    return statOf(path).has_value();
}

bool CanOpenFile(const QString& path) {
    const std::optional<struct stat> info = statOf(path);
    return info && S_ISREG(info->st_mode);
}

bool HasUnsafeCharacters(QByteArrayView name) {
    if (!name.isValidUtf8())
        return true;
    for (const QChar c : QString::fromUtf8(name)) {
        const char16_t code = c.unicode();
        // Checked per UTF-16 unit: a tab (9) or DEL (127) is rejected.
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?')
            return true;
    }
    return false;
}

QString NormalizePath(const QString& path) {
    qsizetype from = 0;
    QString result;
    result.reserve(path.size());
    if (path.startsWith(QLatin1Char('/'))) {
        while (from < path.size() && path[from] == QLatin1Char('/'))
            ++from;
        result += QLatin1Char('/');
    }
    // One pass over non-overlapping pairs, as a replace of "//" by "/" would make it, without
    // the cost of a general search on every path of the play list.
    for (qsizetype i = from; i < path.size(); ++i) {
        result += path[i];
        if (path[i] == QLatin1Char('/') && i + 1 < path.size() && path[i + 1] == QLatin1Char('/'))
            ++i;
    }
    return result;
}
