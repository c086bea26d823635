#include "slideshow/TimedPicture.h"

#include "medialist/MediaTypes.h"
#include "platform/Conversions.h"
#include "slideshow/ShowOptions.h"

namespace {
// The first list of picture extensions, still searched as one text, so fragments of it such as
// "if" or "bmp;gif" match as they always did.
const QString kFirstPictureExtensions = QStringLiteral(".bmp;gif;ico;wmf;png;tif;tiff;jpg");
} // namespace

QString GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? path.mid(dot + 1) : path;
}

bool IsTimedPicture(int playLengthValue, const QString& pictureTime, const QString& path) {
    const QString extension = GetFileExtension(path);
    return playLengthValue == 0 && conv::isNumeric(pictureTime) &&
           (kFirstPictureExtensions.contains(extension, Qt::CaseInsensitive) ||
            IsPictureType(extension));
}

bool IsTimedPicture(const ShowOptions& options, const QString& path) {
    return IsTimedPicture(options.playLengthValue(), options.pictureTimeText(), path);
}
