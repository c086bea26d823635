#pragma once

#include "slideshow/Show.h"

#include <QObject>
#include <QPointer>

class MediaPlayer;
class PlayerWindow;

// Brings what happens in one player window to the show that plays in it: its keys, clicks,
// closing and resizes, and its player's state changes. Decides nothing itself. Lives as long
// as its window; a show that has gone before it hears nothing more.
class ShowWindowLink : public QObject {
    Q_OBJECT
public:
    ShowWindowLink(Show& show, PlayerWindow* window);

    PlayerWindow& window() const { return *m_window; }
    MediaPlayer& player() const;
    // The show that plays in the window; none once that show has gone.
    Show* show() const { return m_show; }

private:
    QPointer<Show> m_show;
    PlayerWindow* m_window;
};
