/*
 * Turns a folder watcher's change notices into one delayed changed() signal. While the watch is
 * on, the first notice starts a one-second single-shot timer whose timeout emits the signal, and
 * later notices within that second are absorbed rather than restarting it. start and stop set the
 * on flag, and follow replaces the watched set and may start the timer itself.
 */
#include "medialist/PlayListWatch.h"

#include "platform/FolderWatcher.h"

namespace {
constexpr int kSettleMs = 1000;
}

PlayListWatch::PlayListWatch(std::unique_ptr<FolderWatcher> watcher, QObject* parent)
    : QObject(parent), m_watcher(std::move(watcher)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PlayListWatch::changed);
    connect(m_watcher.get(), &FolderWatcher::changed, this, [this] {
        if (m_on && !m_settle.isActive())
            m_settle.start();
    });
}

PlayListWatch::~PlayListWatch() = default;

void PlayListWatch::start(const QStringList& folders) {
    m_on = true;
    watch(folders);
}

void PlayListWatch::stop() {
    m_on = false;
    m_settle.stop();
    // Stopping the timer first drops a change that was still settling.
    watch({});
}

void PlayListWatch::follow(const QStringList& folders) {
    if (!m_on)
        return;
    const QSet<QString> before = m_watched;
    watch(folders);
    // Set contains is true only when every folder watched now was watched before, so any new
    // folder starts the timer.
    if (!before.contains(m_watched) && !m_settle.isActive())
        m_settle.start();
}

void PlayListWatch::watch(const QStringList& folders) {
    const QStringList watched = folders.mid(0, kMostFolders);
    m_watched = QSet<QString>(watched.cbegin(), watched.cend());
    // False when the watcher refuses the list, or when folders beyond kMostFolders were dropped.
    m_watchesAll = m_watcher->watch(watched) && folders.size() <= kMostFolders;
}
