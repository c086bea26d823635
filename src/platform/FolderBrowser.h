#pragma once

#include <QString>

class Dialogs;
class QWidget;

// Lets the user pick a folder, opening at `startFolder`. The chosen path, cut at its first NUL
// character, or the empty text when the user cancels.
QString BrowseForFolder(Dialogs& dialogs, QWidget* owner, const QString& title,
                        const QString& startFolder);
