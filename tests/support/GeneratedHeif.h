#pragma once

#include <QColor>
#include <QSize>
#include <QString>

// Makes folder/fileName, a HEIC photo that heif-enc (libheif's example encoder) encodes from
// `picture`, a PNG or JPEG that ffmpeg made. Returns the full path, or an empty string (with a
// warning naming heif-enc's complaint) when the file could not be made. The encoding takes
// seconds for a large picture with detail.
QString encodeHeic(const QString& picture, const QString& folder, const QString& fileName,
                   int quality = 90);

// Writes a HEIC photo as a phone stores one taken upright: its pixels lie on their side, turned a
// quarter to the left, and the file says to turn them a quarter to the right (an irot box).
// Upright it is `upright` large, its top half `top` and its bottom half `bottom`. heif-enc has
// no way to say so, so libheif's encoder makes it. Whether it was written.
bool writeTurnedHeic(const QString& path, QSize upright, const QColor& top, const QColor& bottom);
