#pragma once

#include "player/PlayerWindow.h"

// The fullscreen player window: borderless, in front of the program's other windows, made
// fullscreen by the show for every item. The pointer hides over it while it rests. Under the
// password lock it comes back when the window manager puts it away.
class FullscreenPlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit FullscreenPlayerWindow(AppServices& services);

private:
    void load();
};
