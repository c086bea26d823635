#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <initializer_list>

class MediaPlayer;
class MpvCorePair;

// A line of text in the lower left corner of the picture, drawn by the core's on-screen display:
// white with a black outline, so that it reads on any picture, and large enough to read in a
// small window. It stays from when it is shown until a set time after the item has started, and
// goes when another item opens or the item fails.
class MpvCaption : public QObject {
    Q_OBJECT
public:
    MpvCaption(MpvCorePair& cores, MediaPlayer& player);

    void show(const QString& text, int milliseconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playStateChanged(int state);
    void hide();
    void sendOverlay();
    // Sent to the current core, or to both: a core keeps its overlay from item to item.
    void command(std::initializer_list<const char*> arguments, bool toBoth = false);

    MpvCorePair& m_cores;
    MediaPlayer& m_player;
    QTimer m_hideTimer;
    QByteArray m_text; // the overlay's text with its style
    bool m_shown = false;
    bool m_waitsForStart = false; // shown before its item has started: its time has not begun
};
