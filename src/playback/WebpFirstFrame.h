#pragma once

#include <QByteArray>

// The first frame of an animated WebP file as a still WebP file of its own, for decoders that
// read still WebP but not its animation; empty when `file` is no animated WebP or its first
// frame cannot be found.
QByteArray WebpFirstFrame(const QByteArray& file);
