/*
 * Asks the dialogs for a folder and trims the answer.
 */
#include "platform/FolderBrowser.h"

#include "platform/Dialogs.h"

QString BrowseForFolder(Dialogs& dialogs, QWidget* owner, const QString& title,
                        const QString& startFolder) {
    const QString chosen = dialogs.browseForFolder(owner, title, startFolder);
    // Without a NUL, indexOf gives -1 and left keeps the whole text.
    return chosen.left(chosen.indexOf(QChar(u'\0')));
}
