#pragma once

#include "player/PlayerWindow.h"

// The sizeable player window: the one window of the sizeable mode, and each window of the
// several-windows mode. Made under the password lock, it has no minimise button, and it comes back
// when the window manager puts it away.
class SizeablePlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit SizeablePlayerWindow(AppServices& services);

private:
    void load();
};
