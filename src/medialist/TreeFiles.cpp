#include "medialist/TreeFiles.h"

#include "medialist/FileListing.h"
#include "medialist/FolderWalk.h"
#include "platform/FileSystem.h"

QStringList AcceptableFilesInTree(const QString& folder, const QString& mask) {
    const FileMask fileMask(mask);
    QStringList paths;
    VisitFolderTree(folder, [&](const QString& joinPath, const DirectoryReading& reading) {
        for (const DirectoryEntry& file : MatchingFiles(reading, fileMask)) {
            if (IsAcceptableFile(file))
                paths << NormalizePath(joinPath + file.name);
        }
        return true;
    });
    return paths;
}
