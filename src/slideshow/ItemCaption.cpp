/*
 * Builds an item's caption: the bare file name, followed by two spaces and the date taken only
 * when the suffix is a picture type and a valid date is read.
 */
#include "slideshow/ItemCaption.h"

#include "medialist/MediaTypes.h"
#include "platform/PhotoDate.h"

#include <QFileInfo>
#include <QLocale>

QString ItemCaption(const QString& path) {
    const QFileInfo file(path);
    if (!IsPictureType(file.suffix()))
        return file.fileName();
    const QDateTime taken = PhotoTakenAt(path);
    if (!taken.isValid())
        return file.fileName();
    return file.fileName() + QStringLiteral("  ") +
           QLocale().toString(taken, QStringLiteral("d MMM yyyy HH:mm"));
}
