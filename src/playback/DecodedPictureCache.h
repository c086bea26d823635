#pragma once

#include <QString>
#include <QtGlobal>

// Pictures decoded once and kept on disk for the shows after: one file for each source, named
// after the source's path, size and modification time, so that a changed source is decoded
// again. Once the folder holds more than its limit, the entries used longest ago go. Its
// methods may run on several threads at once.
class DecodedPictureCache {
public:
    // About a hundred and fifty phone photos.
    static constexpr qint64 kDefaultLimitBytes = qint64(512) << 20;

    // $XDG_CACHE_HOME/kestrelview/decoded, ~/.cache/kestrelview/decoded without it.
    static QString defaultFolder();

    explicit DecodedPictureCache(QString folder = defaultFolder(),
                                 qint64 limitBytes = kDefaultLimitBytes);

    const QString& folder() const { return m_folder; }

    // Where the decoded picture of `source`, as the file is now, belongs; the folder is made if
    // needed. An empty path, with `failure` set, when the source cannot be found or the folder
    // cannot be made.
    QString entryFor(const QString& source, QString& failure) const;
    // True when `entry` has been made; it counts as just used.
    bool take(const QString& entry) const;
    // Removes the entries used longest ago, never `kept`, until the folder holds no more than
    // the limit.
    void prune(const QString& kept) const;

private:
    QString m_folder;
    qint64 m_limitBytes;
};
