#pragma once

#include "player/PlayerWindow.h"

// The fullscreen player window: borderless, maximised by the show for every item.
class FullscreenPlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit FullscreenPlayerWindow(AppServices& services);

private:
    void load();
};
