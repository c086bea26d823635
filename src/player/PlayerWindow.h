#pragma once

#include <QWidget>

class Form1;
class MediaPlayer;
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

    // The window's outer size and place in twips. A size set here reads back exactly as set
    // while the window keeps it, although the pixel grid cannot hold every twip.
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

    Form1& m_form;

private:
    // A click on the window or on its picture. The password lock hooks in here; with the lock
    // off a click does nothing.
    void Form_Click();

    bool m_loaded = true;
    int m_setWidth;
    int m_setHeight;
};

// True when the window exists, is loaded and is visible.
bool IsFormShown(const PlayerWindow* form);
