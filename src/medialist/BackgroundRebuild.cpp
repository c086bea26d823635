/*
 * Builds play lists from file and folder lists, either on the caller's thread through
 * BuildPlayList or on one worker thread at a time through BackgroundRebuild. A request made while
 * a build runs waits in m_waiting, and a later request replaces it: with A running, B and then C
 * asked for, only C is built next. Each run gets its own cancel flag and result, both shared with
 * its thread.
 */
#include "medialist/BackgroundRebuild.h"

#include "medialist/FolderWalk.h"
#include "medialist/PlayList.h"
#include "medialist/PlayListBuilder.h"

#include <QThread>
#include <QtDebug>

RebuiltPlayList BuildPlayList(const PlayListSources& sources, WalkMonitor& monitor) {
    PlayList built;
    PlayListBuilder builder(built, sources.folderFiles);
    builder.appendFileList(sources.files);
    for (const QString& entry : sources.folders) {
        // Stopping is checked only between folder entries and inside the walk through monitor.
        if (monitor.stopped())
            break;
        try {
            builder.appendFolderEntry(entry, &monitor);
        } catch (const std::exception& failure) {
            qWarning("Cannot read the folder %s: %s", qUtf8Printable(entry), failure.what());
        }
    }
    builder.flush();
    return {sources, built.paths(), builder.sourceFolders()};
}

BackgroundRebuild::~BackgroundRebuild() {
    cancel();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void BackgroundRebuild::request(const PlayListSources& sources) {
    m_waiting = sources;
    if (!m_thread)
        startNext();
}

void BackgroundRebuild::cancel() {
    if (m_cancelled)
        *m_cancelled = true;
    m_waiting.reset();
}

void BackgroundRebuild::startNext() {
    if (!m_waiting)
        return;
    // A fresh flag for each run means cancel only ever marks the run under way.
    const auto cancelled = m_cancelled = std::make_shared<std::atomic_bool>(false);
    const auto result = std::make_shared<RebuiltPlayList>();
    m_thread =
        QThread::create([sources = *std::exchange(m_waiting, std::nullopt), cancelled, result] {
            // The walk keeps going while the flag is clear.
            WalkMonitor monitor([&cancelled](const WalkProgress&) { return !*cancelled; });
            *result = BuildPlayList(sources, monitor);
        });
    // Queued to this thread: the worker sends it as it ends.
    connect(m_thread, &QThread::finished, this, [this, cancelled, result] {
        // Waiting lets the thread end fully before it is deleted. Calling startNext afterwards
        // picks up sources that arrived during the run, even if this run was cancelled.
        m_thread->wait();
        delete std::exchange(m_thread, nullptr);
        if (!*cancelled)
            emit rebuilt(*result);
        startNext();
    });
    m_thread->start(QThread::LowPriority);
}
