#pragma once

#include <QString>

// Decodes the primary image of the HEIF file at `source` (a HEIC photo) into a JPEG at
// `target`, turned and mirrored as the file says. Returns why it could not, in words for a log,
// or an empty string. Safe on any thread; `target` appears whole or not at all.
QString DecodeHeifToJpeg(const QString& source, const QString& target);
