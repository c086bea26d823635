/*
 * Looks for a render node under devices/dri or an nvidia0 entry; either one is enough.
 */
#include "playback/DecodingDevice.h"

#include <QDir>
#include <QFileInfo>

bool DecodingDeviceExists(const QString& devices) {
    const QDir dri(devices + QStringLiteral("/dri"));
    return !dri.entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty() ||
           QFileInfo::exists(devices + QStringLiteral("/nvidia0"));
}
