#include "TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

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

SettingsFileWrites::SettingsFileWrites(const TempSettings& settings)
    : m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    const QString folder = QFileInfo(settings.fileName()).path();
    QDir().mkpath(folder);
    inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
}

SettingsFileWrites::~SettingsFileWrites() {
    ::close(m_watch);
}

int SettingsFileWrites::count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    while ((got = ::read(m_watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // An atomic write lands by a rename, a plain one by closing the file itself.
            if (event->len > 0 && qstrcmp(event->name, "Ambertide.ini") == 0)
                ++m_count;
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    return m_count;
}
