#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The attribute word of a file or folder, in the bits the media list tests. A regular file is
// archive; a name beginning with "." is hidden, and a hidden folder is system too, so that walks
// stay out of dot-folders; a symbolic link is a reparse point.
namespace attributes {
constexpr quint32 Hidden = 2;
constexpr quint32 System = 4;
constexpr quint32 Directory = 16;
constexpr quint32 Archive = 32;
constexpr quint32 ReparsePoint = 1024;
} // namespace attributes

// The longest path the platform accepts, in bytes of UTF-8, without the terminating NUL.
constexpr qsizetype kMaxPathBytes = 4095;

// A name beginning with "." (other than "." and "..").
bool IsHiddenName(QByteArrayView name);

// The word for an entry whose target has the st_mode `targetMode` (0 when the target cannot be
// read) and that is itself a symbolic link or not.
quint32 AttributeWord(bool hiddenName, unsigned targetMode, bool isLink);

// nullopt when the path cannot be queried.
std::optional<quint32> FileAttributes(const QString& path);

bool IsDirectory(const QString& path);
// The path can be queried (stat succeeds).
bool FileExists(const QString& path);
// The path names an existing regular file, after following links.
bool CanOpenFile(const QString& path);

// True for a name that is not valid UTF-8, or that holds a code point below 32, from 127 to
// 159, or "?".
bool HasUnsafeCharacters(QByteArrayView name);

// Turns every "//" into "/" in one left-to-right pass; a path beginning with "/" keeps exactly
// one leading "/".
QString NormalizePath(const QString& path);
