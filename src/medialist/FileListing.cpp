/*
 * Decides how a file-name mask is matched and lists the files of a folder that pass it. FileMask
 * picks one of three ways once, when it is built: every name, a fixed extension compared without
 * case, or a case-insensitive wildcard expression. MatchingFiles keeps the entries of a
 * DirectoryReading that carry the Archive bit and pass the mask, then sorts them with NaturalLess.
 * ListFilesInFolder reads the folder once and returns only the names.
 */
#include "medialist/FileListing.h"

#include "medialist/NaturalOrder.h"
#include "platform/FileSystem.h"

#include <algorithm>

FileMask::FileMask(const QString& mask) {
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
    // The text after "*." chooses the way: "*.*" gives "*" (All), "*.mp4" gives "mp4" (Extension),
    // while "*.m?v" holds a wildcard and "video*" gives an empty string, so both become Pattern.
    const QString extension = mask.startsWith(QLatin1String("*.")) ? mask.mid(2) : QString();
    if (extension == QLatin1String("*")) {
        m_kind = Kind::All;
    } else if (!extension.isEmpty() && !extension.contains(wildcard)) {
        m_kind = Kind::Extension;
        m_extension = extension;
    } else {
        m_kind = Kind::Pattern;
        m_pattern = QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive);
    }
}

bool FileMask::matches(QStringView name) const {
    switch (m_kind) {
    case Kind::All:
        return true;
    case Kind::Extension:
        return HasExtension(name, m_extension);
    case Kind::Pattern:
        // Only Pattern gets past the switch, to the expression match below.
        break;
    }
    return m_pattern.match(name).hasMatch();
}

bool HasExtension(QStringView name, QStringView extension) {
    // This is where the "." must stand: "clip.mp4" with "mp4" gives 8 - 3 - 1 = 4, and name[4] is
    // ".". It is negative when the name is not longer than the extension, so "mp4" alone does not
    // match.
    const qsizetype dot = name.size() - extension.size() - 1;
    return dot >= 0 && name[dot] == QLatin1Char('.') &&
           name.endsWith(extension, Qt::CaseInsensitive);
}

QStringView ExtensionOf(QStringView name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView() : name.sliced(dot + 1);
}

bool IsAcceptableFile(QStringView name, quint32 attributes) {
    // Only the exact value Hidden plus Archive is refused; a hidden file with any other bit set
    // still passes.
    return (attributes & attributes::Archive) &&
           attributes != (attributes::Hidden | attributes::Archive) &&
           !name.startsWith(QLatin1Char('~'));
}

QList<DirectoryEntry> MatchingFiles(const DirectoryReading& reading, const FileMask& mask) {
    QList<DirectoryEntry> files;
    for (const DirectoryEntry& entry : reading.entries) {
        if ((entry.attributes & attributes::Archive) && mask.matches(reading.name(entry)))
            files.append(entry);
    }
    // Sorting comes after filtering, so only the kept entries are compared.
    std::sort(files.begin(), files.end(), [&](const DirectoryEntry& a, const DirectoryEntry& b) {
        return NaturalLess(reading.name(a), reading.name(b));
    });
    return files;
}

QStringList ListFilesInFolder(const QString& folder, const QString& mask) {
    const std::optional<DirectoryReading> reading = ReadDirectory(folder);
    if (!reading)
        return {};
    QStringList names;
    for (const DirectoryEntry& file : MatchingFiles(*reading, FileMask(mask)))
        names << reading->name(file).toString();
    return names;
}
