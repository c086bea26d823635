#pragma once

#include <QObject>
#include <QTimer>

class MediaPlayer;
class MpvCore;

// A line of text in the lower left corner of the picture, drawn by the core's on-screen display:
// white with a black outline, so that it reads on any picture. It stays from when it is shown
// until a set time after the item has started, and goes when another item opens or the item
// fails.
class MpvCaption : public QObject {
    Q_OBJECT
public:
    MpvCaption(MpvCore& core, MediaPlayer& player);

    void show(const QString& text, int milliseconds);

private:
    void playStateChanged(int state);
    void hide();
    void setOverlay(const char* format, const QByteArray& text);

    MpvCore& m_core;
    MediaPlayer& m_player;
    QTimer m_hideTimer;
    bool m_shown = false;
    bool m_waitsForStart = false; // shown before its item has started: its time has not begun
};
