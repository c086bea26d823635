/*
 * Starts the show through a callback once the play list holds enough items. If it holds too few,
 * it looks again on a single-shot timer whose delay comes from m_wait. Each look flags m_looking
 * and asks for a background rebuild, and the rebuilt signal reports the new count. Any rebuild
 * that reaches the count starts the show, cuts every connection and deletes this object.
 */
#include "app/StartWhenMediaArrive.h"

#include "medialist/MediaListController.h"

#include <QtDebug>
#include <algorithm>

StartWhenMediaArrive::StartWhenMediaArrive(MediaListController& lists,
                                           std::function<int()> itemsNeeded,
                                           std::function<void()> start, BackoffWaits waits,
                                           QObject* parent)
    : QObject(parent), m_lists(lists), m_itemsNeeded(std::move(itemsNeeded)),
      m_start(std::move(start)), m_wait(waits) {
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, [this] {
        // Set before asking, so that the rebuild this look causes is taken as a look's answer.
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
    // A need of zero or less still asks for one item.
    const int needed = std::max(1, m_itemsNeeded());
    if (items >= needed) {
        m_next.stop();
        // Drops every connection from the lists, so a rebuild arriving before deletion cannot
        // start the show twice.
        disconnect(&m_lists, nullptr, this, nullptr);
        if (m_told != Told::Nothing)
            emit waitingChanged(false);
        m_start();
        deleteLater();
        return;
    }
    // A rebuild the user started that still falls short neither logs nor rearms the timer.
    if (!std::exchange(m_looking, false))
        return;
    const Told now = items == 0 ? Told::NoItems : Told::TooFewItems;
    const Told before = std::exchange(m_told, now);
    if (before == Told::Nothing)
        emit waitingChanged(true);
    // A message is logged only when the kind of shortfall changes: going from 0 items to 2 of 3
    // logs each message once.
    if (now != before && now == Told::NoItems)
        qInfo("Nothing to play yet: the show starts once the listed folders hold media, looked "
              "for again every few seconds.");
    else if (now != before)
        qInfo("Too few items to play yet: %d of the %d that the windows need; the show starts "
              "once the listed folders hold enough, looked for again every few seconds.",
              items, needed);
    m_next.start(m_wait.next());
}
