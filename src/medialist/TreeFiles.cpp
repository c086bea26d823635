/*
 * Walks a folder tree and collects, folder by folder, the names that match the mask and pass
 * IsAcceptableFile, each joined to its folder's normalised path.
 */
#include "medialist/TreeFiles.h"

#include "medialist/FileListing.h"
#include "medialist/FolderWalk.h"
#include "platform/FileSystem.h"

#include <QStringBuilder>

QStringList AcceptableFilesInTree(const QString& folder, const QString& mask,
                                  WalkMonitor* monitor) {
    const FileMask fileMask(mask);
    QStringList paths;
    VisitFolderTree(
        folder,
        [&](const QString& joinPath, const DirectoryReading& reading) {
            // A name holds no "/", so normalising the folder once equals normalising each path.
            const QString normalized = NormalizePath(joinPath);
            for (const DirectoryEntry& file : MatchingFiles(reading, fileMask)) {
                const QStringView name = reading.name(file);
                // Files that fail the check are dropped. QStringBuilder's % joins the folder and
                // the name in one allocation.
                if (IsAcceptableFile(name, file.attributes))
                    paths << normalized % name;
            }
            return true;
        },
        monitor);
    return paths;
}
