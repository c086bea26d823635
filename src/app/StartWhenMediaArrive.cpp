#include "app/StartWhenMediaArrive.h"

#include "medialist/MediaListController.h"

#include <QtDebug>

StartWhenMediaArrive::StartWhenMediaArrive(MediaListController& lists, std::function<void()> start,
                                           BackoffWaits waits, QObject* parent)
    : QObject(parent), m_lists(lists), m_start(std::move(start)), m_wait(waits) {
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] {
        m_looking = true;
        m_lists.rebuildInBackground();
    });
    // Also after a rebuild of the user's: files added by hand start the show too.
    connect(&lists, &MediaListController::playListRebuilt, this, &StartWhenMediaArrive::rebuilt);
    // Once the event loop runs, as the start button's click would come.
    QTimer::singleShot(0, this, [this] {
        m_looking = true;
        rebuilt(m_lists.playList().count());
    });
}

void StartWhenMediaArrive::rebuilt(int items) {
    if (items > 0) {
        m_next.stop();
        disconnect(&m_lists, nullptr, this, nullptr);
        if (m_told)
            emit waitingChanged(false);
        m_start();
        deleteLater();
        return;
    }
    if (!std::exchange(m_looking, false))
        return;
    if (!std::exchange(m_told, true)) {
        qInfo("Nothing to play yet: the show starts once the listed folders hold media, looked "
              "for again every few seconds.");
        emit waitingChanged(true);
    }
    m_next.start(m_wait.next());
}
