#include "slideshow/TimedPicture.h"

#include "platform/Conversions.h"
#include "slideshow/ShowOptions.h"

namespace {
// Searched as one text, so fragments of it such as "if" or "bmp;gif" match too.
const QString kPictureExtensions = QStringLiteral(".bmp;gif;ico;wmf;png;tif;tiff;jpg");
} // namespace

QString GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? path.mid(dot + 1) : path;
}

bool IsTimedPicture(int playLengthValue, const QString& pictureTime, const QString& path) {
    return playLengthValue == 0 && conv::isNumeric(pictureTime) &&
           kPictureExtensions.contains(GetFileExtension(path), Qt::CaseInsensitive);
}

bool IsTimedPicture(const ShowOptions& options, const QString& path) {
    return IsTimedPicture(options.playLengthValue(), options.pictureTimeText(), path);
}
