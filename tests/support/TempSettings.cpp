#include "TempSettings.h"

#include <QDir>
#include <QFile>

void TempSettings::writeRaw(const QString& lines) const {
    QDir().mkpath(m_dir.path() + QStringLiteral("/Ambertide"));
    QFile file(fileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(("[Kestrelview]\n" + lines + "\n").toUtf8());
}

QString TempSettings::readRaw() const {
    QFile file(fileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TempSettings::blockWrites() const {
    QFile::remove(fileName());
    return QDir().mkpath(fileName());
}

bool TempSettings::unblockWrites() const {
    return QDir().rmdir(fileName());
}
