#pragma once

#include "platform/FileSystemReading.h"

#include <QRegularExpression>
#include <QStringList>

// A file-name mask such as "*.*", "*.mp4" or "*.m?v", matched without regard to case. "*.*"
// matches every name, dotted or not.
class FileMask {
public:
    explicit FileMask(const QString& mask);
    bool matches(QStringView name) const;

private:
    enum class Kind { All, Extension, Pattern };
    Kind m_kind;
    QString m_extension;
    QRegularExpression m_pattern;
};

// The name ends in "." followed by `extension`, in any case.
bool HasExtension(QStringView name, QStringView extension);

// What follows the name's last ".", or a null view when it has none.
QStringView ExtensionOf(QStringView name);

// A file that the add commands and the play list take: a regular file (after following links)
// whose name does not start with "~" and that is not exactly hidden plus archive.
bool IsAcceptableFile(QStringView name, quint32 attributes);

// The files (regular, after following links) of a reading that match the mask, in natural order.
QList<DirectoryEntry> MatchingFiles(const DirectoryReading& reading, const FileMask& mask);

// The names of the files of `folder` that match `mask` and whose paths name regular files, in
// natural order; empty when there are none or the folder cannot be read.
QStringList ListFilesInFolder(const QString& folder, const QString& mask);
