#pragma once

#include "slideshow/ReportLabels.h"
#include "slideshow/ShuffledPasses.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ErrorReport;
class MediaPlayer;
class PlayListChange;
class PlayOrder;
class PlayerWindow;
class ShowWindowLink;
class ShowWindowList;
struct ShowContext;
struct ShowState;

// One running show, with one implementation per play mode: what its windows play, what follows
// when an item ends, fails or is cut, and what a window's keys, clicks, closing and resizes do.
// The keys and the click act alike in every mode, and live here.
class Show : public QObject {
    Q_OBJECT
public:
    Show(const ShowContext& show, ShowWindowList& windows, QObject* parent = nullptr);
    ~Show() override;

    // Plays the first item (or the first of each window) and returns.
    virtual void start() = 0;
    // Ends the show once what runs now has returned.
    void requestStop();

    const std::shared_ptr<ShowState>& state() const { return m_state; }

    // The play list has been replaced under the show, which goes on from where it stands.
    virtual void playListReplaced(const PlayListChange& change);

    // The timer that cuts the items of `window` at the play length, and the position it cuts
    // at; none for a window of another show.
    const QTimer* cutTimerOf(const PlayerWindow& window) const;
    std::optional<std::int32_t> stopPositionOf(const PlayerWindow& window) const;
    // One tick of that timer, as it gives one every second.
    void cutTick(const PlayerWindow& window);

signals:
    // The show is over: its windows are unloaded, or have all gone.
    void finished();
    // Since the show began, or since the pass before, it has given as many items as the play
    // list holds.
    void passEnded();

protected:
    // A random start that waits for its item to play: the handler that gave the item, and
    // what it does then.
    struct PendingRandomStart {
        QString location;
        ItemLimitLabels labels;
        bool pictureIgnoresStart;
    };

    // One window of the show, as the show keeps it.
    struct Pane {
        virtual ~Pane() = default;
        QPointer<ShowWindowLink> link;
        QTimer cutTimer;
        std::int32_t ownStop = 0; // the window's own stop position, where the show gives it one
        std::optional<PendingRandomStart> randomStart;
        std::function<void()> afterRandomStart; // waits for the random start to be taken
    };

    // Makes `window` one of the show's: its events come to the show from now on.
    Pane& attach(PlayerWindow* window, std::unique_ptr<Pane> pane);
    Pane* paneOf(const ShowWindowLink& link) const;
    MediaPlayer& player(const Pane& pane) const;
    PlayerWindow& window(const Pane& pane) const;

    // Once an item is given: its stop positions, then the random start once the item plays
    // (with the random start option), or else at once the cut timer.
    void limitItem(ErrorReport& report, Pane& pane, const ItemLimitLabels& labels,
                   bool pictureIgnoresStart);
    // The random start waiting in `pane`, once the player has come to play or to rest; false
    // while it still waits or when none waits.
    bool takeRandomStart(Pane& pane, int newState);

    // An item has been given to a window: one more towards the end of the pass.
    void countTowardsPass();
    // In order, the item after the one given last is known: `pane`'s player may get it ready.
    void prepareNextInOrder(const Pane& pane);
    // Random order: draws the pick after the item `pane` was given last, keeps it, and lets the
    // player get it ready. `draw` writes the position and says whether there was one to draw;
    // besides the random source and the shuffled passes it changes only `order`. A random start
    // still waiting for the item draws first, so that the draws come in the order they would if
    // the pick were drawn when due.
    void drawAhead(Pane& pane, PlayOrder& order, std::function<bool(std::int32_t&)> draw);
    // The pick drawn ahead for `pane`, which is no longer kept; none when there is none, or when
    // the list's count or the order options have changed since it was drawn (it is undone then).
    std::optional<std::int32_t> takeAheadPick(const Pane& pane);
    // Undoes the pick drawn ahead: the random source, the passes and the order are as they were
    // before it was drawn.
    void dropAheadPick();

    // With random order and no repeats: the next position of the show's shuffled passes for
    // `pane` (none: a window about to open), kept off the items of the show's other windows.
    // Nothing otherwise, or with an empty list.
    std::optional<std::int32_t> shuffledPosition(const Pane* pane);
    // The position `pane` steps to in `direction` (+1 next, -1 previous) by the order options:
    // the shuffled passes', or else as StepPosition gives it; 0 with no order chosen.
    std::int32_t stepPosition(const Pane& pane, int direction);

    // A key has given `pane` an item: the player may get the one after it ready.
    virtual void givenByKey(Pane& pane) { prepareNextInOrder(pane); }
    // The position at which the pane's cut timer stops its item.
    virtual std::int32_t watchedStop(const Pane& pane) const = 0;
    // The stop position that an item of `pane` writes where the show's one is written.
    virtual std::int32_t& showStopPosition(Pane& pane);
    virtual void itemStateChanged(Pane& pane, int newState) = 0;
    virtual void closing(Pane& pane) = 0;
    virtual void resized(Pane& pane) = 0;
    // The stop request has just been made, by the program or from a window.
    virtual void stopRequested() {}

    // While a message box is open the show gives no item and opens no box of its own: it waits
    // at the box, as a loop that opened it would, and goes on once the last box has closed.
    bool boxOpen() const;
    virtual void boxesClosed() = 0;

    const ShowContext& m_show;
    ShowWindowList& m_windows;
    std::shared_ptr<ShowState> m_state;
    std::vector<std::unique_ptr<Pane>> m_panes;

private:
    friend class ShowWindowLink;
    void windowItemStateChanged(ShowWindowLink& link, int newState);
    void windowKeyTyped(ShowWindowLink& link, int keyAscii);
    void windowClicked(ShowWindowLink& link);
    void windowClosing(ShowWindowLink& link);
    void windowResized(ShowWindowLink& link);
    void cut(Pane& pane);

    void stopFromKey(ErrorReport& report, Pane& pane, const StopKeyLabels& labels);
    void stepItem(ErrorReport& report, Pane& pane, const StepKeyLabels& labels, int direction);
    const Pane* paneOf(const PlayerWindow& window) const;

    // A pick drawn before its item is due, and how to undo the draw.
    struct AheadPick {
        const Pane* pane;
        std::int32_t position;
        std::int32_t count;
        bool withoutRepeats;
        std::function<void()> undo;
    };

    std::int32_t m_givenInPass = 0;
    ShuffledPasses m_shuffled;
    std::optional<AheadPick> m_ahead;
};
