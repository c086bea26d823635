#pragma once

#include <QString>

// The types whose files a listed folder contributes to the play list, in the order taken.
extern const QString kFolderVideoTypes;

// The filter of the Add Video File(s) dialog: description and pattern pairs joined with "|".
extern const QString kAddFilesFilter;
