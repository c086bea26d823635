/*
 * Lists the file types a listed folder can contribute, the filter of the add-files dialog, and a
 * case-insensitive test for picture extensions.
 */
#include "medialist/MediaTypes.h"

const QString kFolderVideoTypes = QStringLiteral("mkv;ogg;wmv;flv;avi;mpg;mpeg;mov;mp4");

// The nine folder video types followed by six more, fifteen in all.
const QStringList kEveryFileVideoTypes =
    kFolderVideoTypes.split(QLatin1Char(';')) +
    QStringList{QStringLiteral("webm"), QStringLiteral("m4v"), QStringLiteral("mts"),
                QStringLiteral("m2ts"), QStringLiteral("3gp"), QStringLiteral("ogv")};

const QString kAddFilesFilter =
    QStringLiteral("Video Files (*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4)|"
                   "*.avi;*.wmv;*.mpg;*.mpeg;*.flv;*.mkv;*.ogg;*.mp4|All Files (*.*)|*.*|");

const QStringList kPictureTypes = {
    QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
    QStringLiteral("bmp"),  QStringLiteral("webp"), QStringLiteral("avif"), QStringLiteral("heic"),
    QStringLiteral("heif"), QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("jxl")};

// Compares without regard to letter case; a dotted extension never matches.
bool IsPictureType(const QString& extension) {
    return kPictureTypes.contains(extension, Qt::CaseInsensitive);
}
