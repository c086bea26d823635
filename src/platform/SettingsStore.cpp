#include "platform/SettingsStore.h"

#include "platform/Failure.h"

namespace {
const QString kSection = QStringLiteral("Kestrelview/");
}

SettingsStore::SettingsStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ambertide"),
                 QStringLiteral("Ambertide")) {
    m_settings.setAtomicSyncRequired(true);
}

QString SettingsStore::getSetting(const QString& key, const QString& defaultText) const {
    return m_settings.value(kSection + key, defaultText).toString();
}

void SettingsStore::saveSetting(const QString& key, const QString& value) {
    m_settings.setValue(kSection + key, value);
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw Failure(QStringLiteral("Cannot write the settings file %1").arg(fileName()));
}
