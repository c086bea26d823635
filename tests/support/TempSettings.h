#pragma once

#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

// Points the per-user settings file at a fresh temporary folder for as long as it lives.
class TempSettings {
public:
    TempSettings() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    QString folder() const { return m_dir.path(); }
    QString fileName() const { return m_dir.path() + QStringLiteral("/Ambertide/Ambertide.ini"); }
    // This process's environment, for a program started to use these settings.
    QProcessEnvironment programEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder());
        return environment;
    }

    // Writes raw "key=value" lines into the section, as a hand-edited file would hold them.
    void writeRaw(const QString& lines) const;
    QString readRaw() const;

    // Puts a folder where the file should be, which makes every save fail, also for root.
    bool blockWrites() const;
    bool unblockWrites() const;

private:
    QTemporaryDir m_dir;
};

// A small file system of its own in place of the settings folder, for as long as it lives, so
// that a test can fill it or make it read-only. Mounting needs root. The mount is made in a mount
// namespace of the calling thread's own, which the programs it starts share: a test that dies
// leaves no mount behind.
class SettingsDisk {
public:
    SettingsDisk(const TempSettings& settings, qint64 bytes);
    ~SettingsDisk();
    SettingsDisk(const SettingsDisk&) = delete;
    SettingsDisk& operator=(const SettingsDisk&) = delete;

    // Why there is no disk; empty when it is mounted.
    const QString& failure() const { return m_failure; }
    // Takes all but `leftFree` bytes of the free space.
    bool fill(qint64 leftFree = 0) const;
    bool makeReadOnly() const;

private:
    QByteArray m_folder;
    QString m_failure;
};

// Counts the writes of the settings file from its making on: each replaces the file.
class SettingsFileWrites {
public:
    explicit SettingsFileWrites(const TempSettings& settings);
    ~SettingsFileWrites();
    SettingsFileWrites(const SettingsFileWrites&) = delete;
    SettingsFileWrites& operator=(const SettingsFileWrites&) = delete;

    int count();

private:
    int m_watch;
    int m_count = 0;
};
