#pragma once

#include <QString>

// How long an item's caption stays from the item's start.
constexpr int kCaptionMilliseconds = 4000;

// What an item's caption says: the file's name without its folder and, for a picture, when it
// was taken, in the user's language: "IMG_0042.jpg  14 Jul 2026 18:03".
QString ItemCaption(const QString& path);
