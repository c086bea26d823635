#pragma once

#include <QDateTime>
#include <QString>

// When the photo at `path` was taken: the camera's DateTimeOriginal from the file's EXIF header,
// in the camera's local time; else the file's modification time; invalid when the file cannot
// be found. A file without EXIF, or with a broken one, gives its file time, never a failure.
// Reads no more than the file's header, so it is cheap enough to ask as an item starts.
QDateTime PhotoTakenAt(const QString& path);
