#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Gives the regular file at `path` exactly `contents`, or creates it: the whole text goes to a
// temporary file beside it, is synced to the disk and only then renamed over the old file, so
// the old file stays as it was, byte for byte, until a complete new one takes its place, and a
// failure at any point leaves no temporary file behind. A symbolic link is written through to
// its target and stays a link; the old file's permissions are kept. Anything but a regular file
// (a device, a FIFO, a socket, a folder) is never replaced. Why it failed, in the system's words;
// nothing once the file holds `contents`.
std::optional<QString> replaceFileContents(const QString& path, const QByteArray& contents);
