/*
 * Holds weak pointers to the show windows' links and signals changed() when one is added and, one
 * turn of the event loop later, when one is destroyed; on its own destruction it deletes the
 * windows still alive.
 */
#include "slideshow/ShowWindowList.h"

#include "player/PlayerWindow.h"
#include "slideshow/ShowWindowLink.h"

#include <QTimer>

ShowWindowList::~ShowWindowList() {
    for (const QPointer<ShowWindowLink>& window : std::as_const(m_windows))
        if (window) {
            // Cut first: deleting the window destroys its child link, whose destroyed handler
            // would otherwise queue changed() on a list being destroyed.
            window->disconnect(this);
            delete &window->window();
        }
}

void ShowWindowList::add(ShowWindowLink* window) {
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    // Looked at once the window is wholly gone.
    connect(window, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, &ShowWindowList::changed); });
    emit changed();
}

QList<ShowWindowLink*> ShowWindowList::loaded() const {
    QList<ShowWindowLink*> windows;
    for (const QPointer<ShowWindowLink>& window : m_windows)
        if (window && window->window().isLoaded())
            windows << window.data();
    return windows;
}
