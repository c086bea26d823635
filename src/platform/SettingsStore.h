#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The per-user store: application "Ambertide", section "Kestrelview". Values are texts; a read
// of an absent key yields the caller's default. Every save reaches the disk before it returns,
// by an atomic replacement of the file, and a save that cannot be written fails. A line of the
// file that cannot be parsed is skipped: it is no failure.
class SettingsStore {
public:
    SettingsStore();

    QString getSetting(const QString& key, const QString& defaultText) const;
    void saveSetting(const QString& key, const QString& value);

    QString fileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};
