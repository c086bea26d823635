#pragma once

#include "slideshow/FailureBackoff.h"

#include <QObject>
#include <QTimer>
#include <functional>

class MediaListController;

// Starts the saved show of `--start` once the play list has the items it needs: one, or one for
// each window of a wall. A screen may come up before its media (a share mounted late, a stick
// plugged in after login): until then the program says so once on stderr and reads the listed
// folders again, off the window's thread, waiting as a looping show does after a pass in which
// nothing could be played. The main window stays as it is, with no box. Goes away once the show
// has started.
class StartWhenMediaArrive : public QObject {
    Q_OBJECT
public:
    StartWhenMediaArrive(MediaListController& lists, std::function<int()> itemsNeeded,
                         std::function<void()> start, BackoffWaits waits, QObject* parent);

signals:
    // The show waits for media from now on, or waits no longer as it starts.
    void waitingChanged(bool waiting);

private:
    // After each look at the lists, and after any rebuild of the play list.
    void rebuilt(int items);

    MediaListController& m_lists;
    std::function<int()> m_itemsNeeded;
    std::function<void()> m_start;
    GrowingWait m_wait;
    QTimer m_next;
    bool m_looking = false; // a look is under way, whose rebuild is the next
    // What the program said last while waiting: nothing yet, or too few items.
    enum class Told { Nothing, NoItems, TooFewItems } m_told = Told::Nothing;
};
