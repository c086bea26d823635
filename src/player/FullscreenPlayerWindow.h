#pragma once

#include "player/PlayerWindow.h"

// The fullscreen player window: borderless, in front of the program's other windows, made
// fullscreen by the show for every item. The pointer hides over it while it rests. Under the
// password lock it comes back when the window manager puts it away. Its picture ends at the
// window's edges, wherever its area is laid out.
class FullscreenPlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit FullscreenPlayerWindow(AppServices& services);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
};
