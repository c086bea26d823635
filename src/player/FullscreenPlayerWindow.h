#pragma once

#include "player/PlayerWindow.h"

// The fullscreen player window: borderless, in front of the program's other windows, made
// fullscreen by the show for every item. The pointer hides over it while it rests. Under the
// password lock it comes back when the window manager puts it away.
//
// The picture fills the whole window, as the screen's own shape asks, and the instruction line
// lies over its top edge: below the line, a picture's area would run past the screen's bottom or
// leave side bars beside a picture of the screen's shape.
class FullscreenPlayerWindow : public PlayerWindow {
    Q_OBJECT
public:
    explicit FullscreenPlayerWindow(AppServices& services);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void fillWithPlayer();
    void layInstructionOverPicture();
};
