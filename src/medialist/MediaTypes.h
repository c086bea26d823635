#pragma once

#include <QString>
#include <QStringList>

// The types whose files a listed folder contributes to the play list, in the order taken.
extern const QString kFolderVideoTypes;

// The video types a listed folder gives every file of when every file is played: the folder
// video types and the other common ones of cameras, phones and the web, without the dot.
extern const QStringList kEveryFileVideoTypes;

// What a listed folder gives to the play list.
enum class FolderFiles {
    FirstOfEachVideoType, // the first file of each folder video type
    EveryMediaFile,       // every file of the every-file video types and the picture types
};

// The filter of the Add Video File(s) dialog: description and pattern pairs joined with "|".
extern const QString kAddFilesFilter;

// The extensions of still and animated picture files, without the dot.
extern const QStringList kPictureTypes;

// True when `extension` (without the dot, in any letter case) is one of kPictureTypes.
bool IsPictureType(const QString& extension);
