#pragma once

#include "player/HideTyping.h"

#include <QWidget>

class ErrorReport;
class MediaPlayer;
class OuterPlacement;
class QLabel;
struct AppServices;

// What the fullscreen and the sizeable player window share: the instruction line above the
// embedded player, a black background, and sizes kept in twips. A window is loaded from its
// creation until it is closed; closing also deletes it. The window only shows its player and
// hides the instruction line when "hide" is typed; the show decides what its keys, clicks and
// resizes do.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    ~PlayerWindow() override;

    QLabel* instructionLabel;
    MediaPlayer* player;

    bool isLoaded() const { return m_loaded; }

    // Closes the window as the program's own step (end of a show, the main window closing), which
    // the password lock does not guard.
    void unload();

    // The window's outer size and place in twips, the window manager's frame included. A size
    // set here reads back exactly as set while the window keeps it, although the pixel grid
    // cannot hold every twip.
    int twipsWidth() const;
    int twipsHeight() const;
    void setTwipsGeometry(int left, int top, int width, int height);
    // The window's outer edges in the middle of `area`, in pixels, at the size last set.
    void placeCentred(const QRect& area);
    // The window manager's fullscreen state, over any panel, on the monitor `monitor` (pixels);
    // maximised on Wayland. Without a window manager the window still covers the monitor.
    void fillMonitor(const QRect& monitor);

    void setBlackBackground();
    // Closes the player's item from the screen: the window then shows black, as a stopped
    // player, until the player is given its next item.
    void closePlayer();
    // Shows the window unless it is on screen already, and brings it to the front unless a box or
    // dialog waits for an answer.
    void showInFront();

    // A command key (B, Z, X, C or V) given from outside the window, by the desktop's media
    // controls: the show acts on it as on the key typed here. The typing of "hide" stays as it
    // stands.
    void giveCommandKey(int keyAscii) { emit keyTyped(keyAscii); }

    // Label width = window width, player width = window width, player height = window height
    // less `heightMargin` twips; nothing while minimised.
    void fitPlayer(int heightMargin);

signals:
    // A typed character other than the letters of "hide", or ESC as 27.
    void keyTyped(int keyAscii);
    // A left click on the window or on its picture.
    void clicked();
    void resized();
    // The window has been allowed to close and goes now.
    void closing();

protected:
    // `width` and `height` are the designed outer size in twips; the window's font is Arial
    // bold in `fontPoints`.
    PlayerWindow(AppServices& services, const QString& name, int width, int height, int fontPoints);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    AppServices& m_services;

private:
    // With the lock on, a close that is not the program's own asks for the password; false
    // when the window must stay open.
    bool mayClose();
    // The last letter of "hide": the player takes over the strip of the instruction line.
    void hideInstruction(ErrorReport& report, int line);

    HideTyping m_typing;
    bool m_loaded = true;
    bool m_unloading = false;
    OuterPlacement* m_placement;
    int m_setWidth;
    int m_setHeight;
};

// True when the window exists, is loaded and is visible.
bool IsWindowShown(const PlayerWindow* window);
