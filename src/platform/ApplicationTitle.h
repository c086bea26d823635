#pragma once

#include <QString>

extern const QString kProductName;

// Shortens the product name at its last blanks until it is at most 40 characters long; the cut
// is made at least once, and a name without a blank stays whole.
QString ShortenedTitle(const QString& productName);

// The caption of every message box that has no title of its own: the shortened product name.
const QString& ApplicationTitle();
