/*
 * Lets tests control the settings file and its folder. It reads and writes the INI text directly,
 * blocks saves by putting a folder in the file's place, mounts a private tmpfs over the settings
 * folder that can be filled or remounted read-only, and counts completed writes of the file
 * through inotify. Everything below the Qt file calls goes through Linux system calls.
 */
#include "TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

void TempSettings::writeRaw(const QString& lines) const {
    // The subfolder is made first because the file lives inside it. If opening fails, nothing is
    // written and no error is reported.
    QDir().mkpath(m_dir.path() + QStringLiteral("/Ambertide"));
    QFile file(fileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(("[Kestrelview]\n" + lines + "\n").toUtf8());
}

QString TempSettings::readRaw() const {
    QFile file(fileName());
    // A missing or unreadable file gives the same empty string as an empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TempSettings::blockWrites() const {
    QFile::remove(fileName());
    // Returns whether the folder now exists at the file's path.
    return QDir().mkpath(fileName());
}

bool TempSettings::unblockWrites() const {
    // rmdir succeeds only while that folder is still empty.
    return QDir().rmdir(fileName());
}

SettingsDisk::SettingsDisk(const TempSettings& settings, qint64 bytes)
    : m_folder(QFile::encodeName(settings.folder())) {
    // Each step needs the one before it. The first failure is stored together with the errno text,
    // and the later steps are skipped.
    const auto failed = [this](const char* what) {
        m_failure = QStringLiteral("%1: %2").arg(QLatin1String(what), qt_error_string(errno));
    };
    // Private all the way down, so that the mount does not spread to the namespace it came from.
    if (::unshare(CLONE_NEWNS) != 0)
        failed("a mount namespace of its own");
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        failed("private mounts");
    else if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                     QByteArray("size=" + QByteArray::number(bytes)).constData()) != 0)
        failed("mount -t tmpfs");
}

SettingsDisk::~SettingsDisk() {
    // Unmounts only what was mounted. MNT_DETACH lets the unmount go through even while a file on
    // it is still open.
    if (m_failure.isEmpty())
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool SettingsDisk::fill(qint64 leftFree) const {
    struct statvfs disk {};
    if (::statvfs(m_folder.constData(), &disk) != 0)
        return false;
    // This counts the blocks available to unprivileged writers. With 1 MiB free and leftFree 4096,
    // the loop writes 1044480 bytes in 4096-byte pieces; a failing or zero-length write, as on a
    // full disk, ends it early.
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    const int filler = ::open(QByteArray(m_folder + "/filler").constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (filler < 0)
        return false;
    const QByteArray block(4096, 'x');
    qint64 left = free - leftFree;
    while (left > 0) {
        const ssize_t written =
            ::write(filler, block.constData(), size_t(qMin<qint64>(left, block.size())));
        if (written <= 0)
            break;
        left -= written;
    }
    ::close(filler);
    // True only when statvfs afterwards reports exactly leftFree bytes free.
    return ::statvfs(m_folder.constData(), &disk) == 0 &&
           qint64(disk.f_bavail) * qint64(disk.f_frsize) == leftFree;
}

bool SettingsDisk::makeReadOnly() const {
    // Fails when nothing is mounted there.
    return ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

SettingsFileWrites::SettingsFileWrites(const TempSettings& settings)
    : m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    const QString folder = QFileInfo(settings.fileName()).path();
    QDir().mkpath(folder);
    // The folder is watched rather than the file, so a file replaced by a rename is still seen.
    inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
}

SettingsFileWrites::~SettingsFileWrites() {
    ::close(m_watch);
}

// Drains the nonblocking descriptor until read returns no more. Each record is a header followed
// by len name bytes. The total keeps growing across calls.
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
