#pragma once

#include "player/HideTyping.h"

#include <QWidget>

class ErrorReport;
class Form1;
class MediaPlayer;
class OuterPlacement;
class QLabel;

// What the fullscreen and the sizeable player window share: the instruction line Label1 above
// the embedded player, a black background, and sizes kept in twips. A window is loaded from
// its creation until it is closed; closing also deletes it.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    ~PlayerWindow() override;

    QLabel* Label1;
    MediaPlayer* WindowsMediaPlayer1;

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

    void setBlackBackground();
    // Shows the window unless it is on screen already, and brings it to the front.
    void showInFront();

protected:
    // `width` and `height` are the designed outer size in twips; the window's font is Arial
    // bold in `fontPoints`.
    PlayerWindow(Form1& form, const QString& name, int width, int height, int fontPoints);

    // Fit on resize, each window its own way.
    virtual void Form_Resize() = 0;

    // Label width = window width, player width = window width, player height = window height
    // less `heightMargin` twips; nothing while minimised.
    void fitPlayer(int heightMargin);

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Runs when the window has been allowed to close, before it goes.
    virtual void Form_QueryUnload() {}

    Form1& m_form;

private:
    // A click on the window or on its picture: with the lock on, the right password ends the
    // show; with the lock off nothing happens.
    void Form_Click();

    // `keyAscii` is the typed character's code, 27 for ESC; set to 0 when the key is consumed.
    void Form_KeyPress(int& keyAscii);
    // With the lock on, a close that is not the program's own asks for the password; false
    // when the window must stay open.
    bool mayClose();
    // ESC and V: with the lock on only after the right password.
    void StopFromKey(ErrorReport& report, int line);
    // Z and B: the previous or the next item of the play list, in this window.
    void StepItem(ErrorReport& report, int line, int direction);
    // The last letter of "hide": the player takes over the strip of the instruction line.
    void HideInstruction(ErrorReport& report, int line);

    HideTyping m_typing;
    bool m_loaded = true;
    bool m_unloading = false;
    OuterPlacement* m_placement;
    int m_setWidth;
    int m_setHeight;
};

// True when the window exists, is loaded and is visible.
bool IsFormShown(const PlayerWindow* form);
