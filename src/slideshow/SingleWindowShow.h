#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/Show.h"

#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

class QScreen;

// A show in the fullscreen window or in the one sizeable window: pick an item, give it to the
// window of the mode chosen at that moment, and when the player reports that it has stopped or
// ended, the next, until the list has played once (or, looping, until stopped). Driven by the
// player's events, so a dialog open meanwhile never holds it. Both windows cut their items at
// the show's one stop position.
// With the every-monitor option each further monitor runs the same round in a fullscreen window
// of its own, with its own picks and its own stop position, while the fullscreen mode stays
// chosen. A stop, from a key, the password or a window that closes, ends every monitor's round.
class SingleWindowShow : public Show {
    Q_OBJECT
public:
    SingleWindowShow(const ShowContext& show, ShowWindowList& windows, QObject* parent = nullptr);
    ~SingleWindowShow() override;

    void start() override;
    // Call before start(): the first in-order pick is the position after `position` instead of
    // item 1.
    void continueInOrderAfter(std::int32_t position);
    // The window that plays the current item on the show's monitor, if any.
    PlayerWindow* currentWindow() const;

    void playListReplaced(const PlayListChange& change) override;

protected:
    std::int32_t watchedStop(const Pane& pane) const override;
    std::int32_t& showStopPosition(Pane& pane) override;
    void itemStateChanged(Pane& pane, int newState) override;
    void closing(Pane& pane) override;
    void resized(Pane& pane) override;
    void stopRequested() override;
    void givenByKey(Pane& pane) override;
    void boxesClosed() override;

private:
    enum class Phase { Picking, Playing, Pausing, Over };
    enum class ItemOutcome { Played, Failed, NotGiven, WindowClosed };

    // The round of one monitor: its picks, its windows and where it stands.
    struct Lane {
        Lane(QScreen* fixedMonitor, BackoffWaits waits);
        QPointer<QScreen> fixedMonitor; // none: the show's monitor as it stands at each item
        bool main = true;               // the show's monitor: it also plays the sizeable mode
        PlayOrder order;
        FailureBackoff failures;
        QTimer pause; // the wait after a pass in which nothing could be played
        Phase phase = Phase::Picking;
        bool given = false;
        std::int32_t position = 0;
        std::int32_t played = 0;
        Pane* fullscreen = nullptr;
        Pane* sizeable = nullptr;
        Pane* current = nullptr;
    };

    void playNext(Lane& lane);
    void giveItem(Lane& lane, ErrorReport& report, bool fullscreen);
    // The player of `pane`, which `lane` shows, may get the item after the current one ready,
    // unless the show is played once and that is its last.
    void prepareNext(Lane& lane, Pane& pane);
    // The next position of `lane` by the order options, into `position`; false when a show
    // played once has none left.
    bool pick(Lane& lane, std::int32_t& position);
    void queueCheck();
    void checkItems();
    void checkItem(Lane& lane);
    void afterItem(Lane& lane, ItemOutcome outcome);
    void finish();
    void endLane(Lane& lane);
    Pane& paneFor(Lane& lane, bool fullscreen);
    const QScreen* monitorOf(const Lane& lane) const;
    bool isOpen(const Pane* pane) const;
    bool eachWindowCutsOnItsOwn() const { return m_lanes.size() > 1; }

    std::vector<std::unique_ptr<Lane>> m_lanes; // the show's monitor first
    bool m_looping = false;
};
