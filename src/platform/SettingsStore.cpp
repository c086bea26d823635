#include "platform/SettingsStore.h"

#include "platform/Failure.h"
#include "platform/IniFormat.h"

namespace {

const QString kSection = QStringLiteral("Kestrelview/");

std::unique_ptr<QSettings> openSettings() {
    auto settings =
        std::make_unique<QSettings>(ini::format(), QSettings::UserScope,
                                    QStringLiteral("Ambertide"), QStringLiteral("Ambertide"));
    settings->setAtomicSyncRequired(true);
    return settings;
}

} // namespace

SettingsStore::SettingsStore() : m_settings(openSettings()) {}

QString SettingsStore::getSetting(const QString& key, const QString& defaultText) const {
    return m_settings->value(kSection + key, defaultText).toString();
}

void SettingsStore::saveSetting(const QString& key, const QString& value) {
    // QSettings keeps the first error it meets for good, which would report every later save as
    // failed after the disk has room again. Qt shares the file's unsaved changes between the
    // objects open on it, so the new object, made before the old one goes, writes them too.
    if (m_settings->status() != QSettings::NoError)
        m_settings = openSettings();
    m_settings->setValue(kSection + key, value);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw Failure(QStringLiteral("Cannot write the settings file %1").arg(fileName()));
}
