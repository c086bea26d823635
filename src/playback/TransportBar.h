#pragma once

#include <QTimer>
#include <QWidget>

class MediaPlayer;
class QLabel;
class QSlider;
class QToolButton;

// The player's own controls under the picture: play/pause, stop, a position slider between the
// elapsed and the total time, mute and volume. None of them takes the keyboard focus, so keys
// always reach the window. While on screen it follows the player four times a second.
class TransportBar : public QWidget {
    Q_OBJECT
public:
    TransportBar(MediaPlayer& player, QWidget* parent);

    // "m:ss", or "h:mm:ss" from an hour on.
    static QString formatTime(double seconds);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolButton* button(const char* name);
    void refresh();
    void togglePlay();

    MediaPlayer& m_player;
    QToolButton* m_play;
    QToolButton* m_stop;
    QLabel* m_elapsed;
    QSlider* m_position;
    QLabel* m_total;
    QToolButton* m_mute;
    QSlider* m_volume;
    QTimer m_tick; // follows the position while the bar is on screen
};
