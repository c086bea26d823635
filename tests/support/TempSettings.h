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
