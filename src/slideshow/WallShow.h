#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/Show.h"

#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdint>
#include <functional>

class PlayOrder;

// The several-windows mode: N sizeable windows tiled over the show's monitor (with the
// every-monitor option, N over each monitor), each playing its own item and advancing by itself
// when that item ends, fails or is cut, while the mode stays chosen. Fitted to the screen, the
// windows of a monitor fill its work area as a grid, placed again whenever that area changes.
// Each window cuts its items at its own stop position and backs off on its own when nothing it
// picks can be played. The show is over once its last window has gone.
class WallShow : public Show {
    Q_OBJECT
public:
    WallShow(const ShowContext& show, ShowWindowList& windows, QObject* parent = nullptr);

    // Opens the windows, one item in each, and returns.
    void start() override;

protected:
    std::int32_t watchedStop(const Pane& pane) const override;
    void itemStateChanged(Pane& pane, int newState) override;
    void closing(Pane& pane) override;
    void resized(Pane& pane) override;
    void boxesClosed() override;

private:
    // A window of the wall: its own failures, the retry after a failed pass, and what waits for
    // the boxes open to close.
    struct WallPane : Pane {
        explicit WallPane(BackoffWaits waits) : failures(waits) {}
        FailureBackoff failures;
        QTimer retry;
        std::function<void()> held;
        QPointer<QScreen> monitor; // the monitor the window was opened on
        int tile = 0;              // its place among the windows of that monitor, from 0
    };

    // Picks an item, opens a window with it and limits it; the window is placed by the caller.
    WallPane& openWindow(ErrorReport& report, PlayOrder& order, std::int32_t& position);
    // The fitted windows of `screen` fill its work area as it is now.
    void fitAgain(const QScreen& screen);

    void advance(ErrorReport& report, WallPane& pane, bool failed);
    void moveOn(ErrorReport& report, WallPane& pane, bool failed);
    void playNextItem(ErrorReport& report, WallPane& pane);
    ErrorReport playStateReport(const Pane& pane) const;
    void finishOnceAllHaveGone();

    bool m_over = false;
    std::int16_t m_windowsPerMonitor = 0;
};
