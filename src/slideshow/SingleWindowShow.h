#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/Show.h"

#include <QTimer>

// A show in the fullscreen window or in the one sizeable window: pick an item, give it to the
// window of the mode chosen at that moment, and when the player reports that it has stopped or
// ended, the next, until the list has played once (or, looping, until stopped). Driven by the
// player's events, so a dialog open meanwhile never holds it. Both windows cut their items at
// the show's one stop position.
class SingleWindowShow : public Show {
    Q_OBJECT
public:
    SingleWindowShow(const ShowContext& show, ShowWindowList& windows, QObject* parent = nullptr);

    void start() override;
    // Call before start(): the first in-order pick is the position after `position` instead of
    // item 1.
    void continueInOrderAfter(std::int32_t position) { m_order.continueAfter(position); }
    // The window that plays the current item, if any.
    PlayerWindow* currentWindow() const;

    void playListReplaced(const PlayListChange& change) override;

protected:
    std::int32_t watchedStop(const Pane& pane) const override;
    void itemStateChanged(Pane& pane, int newState) override;
    void closing(Pane& pane) override;
    void resized(Pane& pane) override;
    void stopRequested() override;
    void boxesClosed() override;

private:
    enum class Phase { Picking, Playing, Pausing, Over };
    enum class ItemOutcome { Played, Failed, NotGiven, WindowClosed };

    void playNext();
    void giveItem(ErrorReport& report, bool fullscreen);
    void queueCheck();
    void checkItem();
    void afterItem(ItemOutcome outcome);
    void finish();
    Pane& paneFor(bool fullscreen);
    bool isOpen(const Pane* pane) const;

    PlayOrder m_order;
    FailureBackoff m_failures;
    QTimer m_pause; // the wait after a pass in which nothing could be played
    Phase m_phase = Phase::Picking;
    bool m_looping = false;
    bool m_given = false;
    std::int32_t m_position = 0;
    std::int32_t m_played = 0;
    Pane* m_fullscreen = nullptr;
    Pane* m_sizeable = nullptr;
    Pane* m_current = nullptr;
};
