/*
 * Records the file paths of the program's Samples folder as one scrambled setting, and later adds
 * the recorded files to a list view. The paths are joined with '|' and their UTF-8 bytes are taken
 * as Latin-1 characters, so that each character is one byte for the scramble. The reading side
 * undoes these steps in reverse order.
 */
#include "medialist/SampleFiles.h"

#include "medialist/FileListing.h"
#include "medialist/Scrambler.h"
#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ListView.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Changing the key leaves records saved with the old key unreadable.
const QString kKey = QStringLiteral("velmorta");

// Ends in a slash, so file names append directly.
QString samplesFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/Samples/");
}

} // namespace

// The record is scrambled byte by byte over the UTF-8 form of the paths, so every code stays
// within 1 to 255 whatever the names hold.
void SaveSampleSnapshot(SettingsStore& settings, const QString& programFolder) {
    QStringList paths;
    for (const QString& name :
         ListFilesInFolder(samplesFolder(programFolder), QStringLiteral("*.*")))
        paths << samplesFolder(programFolder) + name;
    // A path with 'é' becomes two characters here, one for each byte of its UTF-8 form.
    const QString plain = QString::fromLatin1(paths.join(QLatin1Char('|')).toUtf8());
    settings.saveSetting(settings_key::kSampleRecord, ScrambleText(plain, kKey));
}

void AddSampleFiles(AppServices& services, QWidget* owner, ListView& list) {
    const QString stored =
        services.settings.getSetting(settings_key::kSampleRecord, QStringLiteral("False"));
    // toLatin1 gives back the bytes unchanged, since every unscrambled character is at most 255.
    const QString plain = QString::fromUtf8(UnscrambleText(stored, kKey).toLatin1());
    QStringList added;
    // Skips paths no longer on disk, paths already listed, and paths repeated in the record.
    for (const QString& path : plain.split(QLatin1Char('|'))) {
        if (FileExists(path) && !ListContains(list, path) && !added.contains(path))
            added << path;
    }
    // The folder is offered even when nothing was added.
    list.addItems(added);
    const MessageResult answer = services.dialogs.messageBox(
        owner,
        QStringLiteral("Would you like this software to open the folder where these sample "
                       "files are stored (so that you can view them before working with them)?"),
        MessageButtons::YesNo, MessageIcon::None, ApplicationTitle());
    if (answer != MessageResult::Yes)
        return;
    const QString folder = samplesFolder(services.programFolder);
    // Where no file manager is registered the desktop opens nothing and says so only on stderr.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        services.dialogs.messageBox(
            owner,
            QStringLiteral("No file manager could open the folder of the sample files. You can "
                           "open it yourself; it is:\n%1")
                .arg(folder),
            MessageButtons::Ok, MessageIcon::Information, ApplicationTitle());
}

bool ListContains(const ListView& list, const QString& text) {
    // Rows are numbered from 1 up to count().
    for (int position = 1; position <= list.count(); ++position) {
        if (list.itemText(position) == text)
            return true;
    }
    return false;
}
