#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/ItemSetup.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class ErrorReport;
class MediaPlayer;
class PlayerWindow;
struct ShowContext;
struct ShowState;

// The show's side of one player window: what its keys, clicks, closing and resizes do, the
// timer that cuts its items at the play length, the random start of an item once it plays,
// and, for a window of the several-windows mode, its own advance from item to item. Lives as
// long as its window.
class ShowWindow : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Fullscreen,   // the fullscreen window of a single-window show
        Sizeable,     // the sizeable window of a single-window show
        OneOfSeveral, // a window of the several-windows mode, which advances by itself
    };

    ShowWindow(const ShowContext& show, std::shared_ptr<ShowState> state, PlayerWindow* window,
               Role role);

    PlayerWindow& window() const { return *m_window; }
    MediaPlayer& player() const;
    ShowState& state() const { return *m_state; }

    // After an item's set-up: the stop position (labels from stopLine); then, with the random
    // start option, the random start once the player plays (from randomStartLine); then the
    // cut timer (timerLine). The later steps report under the location of `report`.
    void limitItem(ErrorReport& report, int stopLine, int randomStartLine, int timerLine,
                   const StopTargets& targets);
    // The item waits for its random start.
    bool randomStartPending() const { return m_randomStart.has_value(); }

    // One tick of the cut timer: stops the item once it has played to its stop position.
    void cutAtStopPosition();

    // The several-windows mode's own stop position, which its cut timer watches.
    std::int32_t playDuration = 0;
    QTimer cutTimer;

signals:
    // The player's state changed, and what the window does on it is done.
    void itemStateChanged();
    // A key or a click asked the show to stop.
    void stopAsked();

private:
    void onPlayStateChange(int newState);
    void onKey(int keyAscii);
    void onClick();
    void onClosing();
    void onResized();
    void requestStop();
    void stopFromKey(ErrorReport& report, int line);
    void stepItem(ErrorReport& report, int line, int direction);
    void advanceByItself(ErrorReport& report, bool failed);
    void playNextItem(ErrorReport& report);
    ErrorReport playStateReport();

    struct RandomStart {
        QString location;
        int line;
        int timerLine;
        StopTargets targets;
    };

    const ShowContext& m_show;
    std::shared_ptr<ShowState> m_state;
    PlayerWindow* m_window;
    Role m_role;
    std::optional<RandomStart> m_randomStart;
    FailureBackoff m_failures;
    QTimer m_retry; // the next item after a pass in which nothing could be played
};
