#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

class FolderWatcher;

// Watches the folders a play list was read from while it is on, and says when they have
// changed: once, a moment after the first change, so that a burst (many files copied at once)
// asks for one rebuild.
class PlayListWatch : public QObject {
    Q_OBJECT
public:
    // More folders than this go partly unwatched: the system's watches are shared by every
    // program of the user.
    static constexpr qsizetype kMostFolders = 4096;

    explicit PlayListWatch(std::unique_ptr<FolderWatcher> watcher, QObject* parent = nullptr);
    ~PlayListWatch() override;

    // Watches `folders` from now on.
    void start(const QStringList& folders);
    // Watches nothing, and says nothing more.
    void stop();
    bool isOn() const { return m_on; }
    // Every folder is watched: no change goes untold.
    bool watchesAll() const { return m_watchesAll; }

    // The folders the latest rebuild read, while on. A folder watched only from now on may have
    // changed since it was read: changed() follows then.
    void follow(const QStringList& folders);

signals:
    void changed();

private:
    void watch(const QStringList& folders);

    std::unique_ptr<FolderWatcher> m_watcher;
    QTimer m_settle;
    QSet<QString> m_watched;
    bool m_on = false;
    bool m_watchesAll = true;
};
