#pragma once

#include "player/PlayerWindow.h"

// The sizeable player window: the one window of the sizeable mode, and each window of the
// several-windows mode.
class SizeablePlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit SizeablePlayerWindow(AppServices& services);

private:
    void load();
};
