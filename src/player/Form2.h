#pragma once

#include "player/PlayerWindow.h"

// The fullscreen player window: borderless, maximised by the show for every item. It never
// advances by itself; Start Slideshow drives it and the main window's Timer2 cuts its items.
class Form2 : public PlayerWindow {
    Q_OBJECT
public:
    explicit Form2(Form1& form);

protected:
    void Form_Resize() override;

private:
    void Form_Load();
};
