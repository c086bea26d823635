#pragma once

#include <QString>

// The caption of every message box that has no title of its own.
const QString& ApplicationTitle();

// Shortens the product name at its last blanks until it is at most 40 characters long; the cut
// is made at least once, and a name without a blank stays whole.
QString ShortenedTitle(const QString& productName);

// Makes the shortened product name the application title.
void SetApplicationTitle();

extern const QString kProductName;
