#include "platform/FileSystem.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// The path without its trailing separators, except for the root itself.
QByteArray withoutTrailingSeparators(const QString& path) {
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

quint32 AttributeWord(QStringView name, unsigned targetMode, bool isLink) {
    const bool isDirectory = S_ISDIR(targetMode);
    quint32 word = 0;
    if (isDirectory)
        word |= attributes::Directory;
    else if (S_ISREG(targetMode))
        word |= attributes::Archive;
    if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") &&
        name != QLatin1String("..")) {
        word |= attributes::Hidden;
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
    const QString name = QFile::decodeName(bytes.mid(bytes.lastIndexOf('/') + 1));
    return AttributeWord(name, targetMode, isLink);
}

bool IsDirectory(const QString& path) {
    const std::optional<quint32> word = FileAttributes(path);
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
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?')
            return true;
    }
    return false;
}

QString NormalizePath(const QString& path) {
    const QLatin1String doubled("//");
    const QLatin1String single("/");
    if (!path.startsWith(QLatin1Char('/')))
        return QString(path).replace(doubled, single);
    qsizetype first = 1;
    while (first < path.size() && path[first] == QLatin1Char('/'))
        ++first;
    return single + path.mid(first).replace(doubled, single);
}
