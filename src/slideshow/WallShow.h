#pragma once

#include "slideshow/FailureBackoff.h"
#include "slideshow/Show.h"

#include <QTimer>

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

private:
    // A window of the wall: its own failures and the retry after a failed pass.
    struct WallPane : Pane {
        explicit WallPane(BackoffWaits waits) : failures(waits) {}
        FailureBackoff failures;
        QTimer retry;
    };

    void advance(ErrorReport& report, WallPane& pane, bool failed);
    void playNextItem(ErrorReport& report, WallPane& pane);
    ErrorReport playStateReport(const Pane& pane) const;
    void finishOnceAllHaveGone();

    bool m_over = false;
};
