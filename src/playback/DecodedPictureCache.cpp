/*
 * Keeps decoded pictures as JPEG files in one folder under a byte limit. entryFor names a file by
 * hashing the source's absolute path with its size and modification time; take marks an entry as
 * just used by setting its modification time to now; prune keeps the most recently touched entries
 * that fit under the limit, sparing the one given.
 */
#include "playback/DecodedPictureCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kEntrySuffix = QStringLiteral(".jpg");

} // namespace

QString DecodedPictureCache::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/kestrelview/decoded");
}

DecodedPictureCache::DecodedPictureCache(QString folder, qint64 limitBytes)
    : m_folder(std::move(folder)), m_limitBytes(limitBytes) {}

QString DecodedPictureCache::entryFor(const QString& source, QString& failure) const {
    const QString path = QFileInfo(source).absoluteFilePath();
    struct stat info {};
    // stat gives the modification time down to the nanosecond, so an edit within the same second
    // still changes the key.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    if (!QDir().mkpath(m_folder)) {
        failure = QStringLiteral("cannot make the folder %1").arg(m_folder);
        return {};
    }
    QCryptographicHash key(QCryptographicHash::Sha1);
    key.addData(path.toUtf8());
    // For a 2048-byte source modified at 100 s and 5 ns, the path's bytes are followed by
    // "2048:100.5"; the nanoseconds are not zero-padded.
    key.addData(QByteArray::number(qint64(info.st_size)) + ':' +
                QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
                QByteArray::number(qint64(info.st_mtim.tv_nsec)));
    return m_folder + '/' + QString::fromLatin1(key.result().toHex()) + kEntrySuffix;
}

bool DecodedPictureCache::take(const QString& entry) const {
    // Its modification time is when it was last used, which the pruning goes by.
    return ::utimensat(AT_FDCWD, QFile::encodeName(entry).constData(), nullptr, 0) == 0;
}

void DecodedPictureCache::prune(const QString& kept) const {
    const QFileInfo keptEntry(kept);
    qint64 held = keptEntry.exists() ? keptEntry.size() : 0;
    bool full = false;
    // Newest first: once the limit is reached, every entry after is one used longer ago.
    const QFileInfoList entries =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + kEntrySuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& entry : entries) {
        if (entry == keptEntry)
            continue;
        // Once one entry does not fit, full stays set, so every older entry goes too. With a limit
        // of 10, a kept entry of 4 and others of 5, 3 and 1 from newest: 5 fits (9), 3 does not,
        // and 1 goes as well.
        full = full || held + entry.size() > m_limitBytes;
        if (full)
            QFile::remove(entry.absoluteFilePath());
        else
            held += entry.size();
    }
}
