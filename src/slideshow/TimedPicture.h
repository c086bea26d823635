#pragma once

#include <QString>

class ShowOptions;

// The text after the last dot of the path; the whole path when it has no dot, or only one at
// its very start; empty for an empty path or one that ends in a dot.
QString GetFileExtension(const QString& path);

// True when the picture time applies to the path: the play length is off (its check box value
// is 0), the picture time is a number, and the extension occurs anywhere in the picture list.
bool IsTimedPicture(int playLengthValue, const QString& pictureTime, const QString& path);

// The same, with the options as they stand now.
bool IsTimedPicture(const ShowOptions& options, const QString& path);
