#pragma once

#include <QString>
#include <QStringList>

// The types whose files a listed folder contributes to the play list, in the order taken.
extern const QString kFolderVideoTypes;

// The filter of the Add Video File(s) dialog: description and pattern pairs joined with "|".
extern const QString kAddFilesFilter;

// The extensions of still and animated picture files, without the dot.
extern const QStringList kPictureTypes;

// True when `extension` (without the dot, in any letter case) is one of kPictureTypes.
bool IsPictureType(const QString& extension);
