#pragma once

#include <QString>

class ShowOptions;

// The text after the last dot of the path; the whole path when it has no dot, or only one at
// its very start; empty for an empty path or one that ends in a dot.
QString GetFileExtension(const QString& path);

// True when the picture time applies to the path: the play length is off (its check box value
// is 0), the picture time is a number, and the extension is a picture type in any letter case,
// or occurs anywhere in the first, shorter list of picture extensions (".bmp;gif;ico;wmf;png;
// tif;tiff;jpg", searched as one text). The player applies the picture time to any picture it
// finds, whatever its extension; this decides it before the item is loaded.
bool IsTimedPicture(int playLengthValue, const QString& pictureTime, const QString& path);

// The same, with the options as they stand now.
bool IsTimedPicture(const ShowOptions& options, const QString& path);
