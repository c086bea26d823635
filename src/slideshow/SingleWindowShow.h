#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/PlayOrder.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class ErrorReport;
class ShowWindow;
class ShowWindowList;
struct ShowContext;
struct ShowState;

// A show in the fullscreen window or in the one sizeable window: pick an item, give it to the
// window of the mode chosen at that moment, and when the player reports that it has stopped or
// ended, the next, until the list has played once (or, looping, until stopped). Driven by the
// player's events, so a dialog open meanwhile never holds it.
class SingleWindowShow : public QObject {
    Q_OBJECT
public:
    SingleWindowShow(const ShowContext& show, ShowWindowList& windows, QObject* parent = nullptr);

    // Plays the first item and returns.
    void start();
    // Ends the show once what runs now has returned.
    void requestStop();

    const std::shared_ptr<ShowState>& state() const { return m_state; }
    // The window that plays the current item, if any.
    ShowWindow* currentWindow() const { return m_current; }

signals:
    // The show is over and its windows are unloaded.
    void finished();

private:
    enum class Phase { Picking, Playing, Pausing, Over };
    enum class ItemOutcome { Played, Failed, NotGiven, WindowClosed };

    void playNext();
    void giveItem(ErrorReport& report, bool fullscreen);
    void queueCheck();
    void checkItem();
    void afterItem(ItemOutcome outcome);
    void finish();
    ShowWindow* windowFor(bool fullscreen);

    const ShowContext& m_show;
    ShowWindowList& m_windows;
    std::shared_ptr<ShowState> m_state;
    PlayOrder m_order;
    FailureBackoff m_failures;
    QTimer m_pause; // the wait after a pass in which nothing could be played
    Phase m_phase = Phase::Picking;
    bool m_looping = false;
    bool m_given = false;
    std::int32_t m_position = 0;
    std::int32_t m_played = 0;
    QPointer<ShowWindow> m_fullscreen;
    QPointer<ShowWindow> m_sizeable;
    QPointer<ShowWindow> m_current;
};
