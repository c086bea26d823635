#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/Show.h"

#include <QTimer>
#include <functional>

// The several-windows mode: N sizeable windows tiled over the show's monitor, each playing its
// own item and advancing by itself when that item ends, fails or is cut, while the mode stays
// chosen. Each window cuts its items at its own stop position and backs off on its own when
// nothing it picks can be played. The show is over once its last window has gone.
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
    };

    void advance(ErrorReport& report, WallPane& pane, bool failed);
    void moveOn(ErrorReport& report, WallPane& pane, bool failed);
    void playNextItem(ErrorReport& report, WallPane& pane);
    ErrorReport playStateReport(const Pane& pane) const;
    void finishOnceAllHaveGone();

    bool m_over = false;
};
