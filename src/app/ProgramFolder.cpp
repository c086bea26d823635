/*
 * Returns the cleaned <binary folder>/../share/kestrelview when that folder exists, otherwise the
 * binary's folder.
 */
#include "app/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

QString ProgramFolder(const QString& binaryFolder) {
    const QString installed =
        QDir::cleanPath(binaryFolder + QStringLiteral("/../share/kestrelview"));
    return QFileInfo(installed).isDir() ? installed : binaryFolder;
}
