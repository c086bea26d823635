#pragma once

#include "platform/MediaControls.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class MainWindow;
class MediaPlayer;
class PlayerWindow;
class QWindow;
class SlideshowController;

// Lets the desktop's media controls drive the show as its keys do: Next, Previous, Play, Pause
// and Stop are the keys B, Z, X, C and V in the show's window (the one window of a fullscreen
// or sizeable show, or the window of a wall active last), PlayPause is X or C by the player's
// state, and Play with no show starts the saved show as the Start Slideshow button does. With
// the password lock on, Stop and Quit are refused: only the password ends a locked show. Tells
// the controls what that window plays whenever it changes.
class ShowMediaControls : public QObject, public MediaControlHandler {
    Q_OBJECT
public:
    ShowMediaControls(MainWindow& window, const MediaControlsFactory& makeControls,
                      QObject* parent = nullptr);
    ~ShowMediaControls() override;

    Refusal command(MediaCommand command) override;
    void raise() override;
    Refusal quit() override;
    std::chrono::microseconds position() const override;

private:
    // An item as given to a player.
    struct GivenItem {
        std::uint64_t number = 0;
        std::optional<std::chrono::microseconds> length;
    };

    // Runs once the caller has its answer: a box the command opens must not hold the reply.
    void carryOut(MediaCommand command);
    PlayerWindow* commandWindow() const;
    void itemGiven(MediaPlayer* player);
    void playerStateChanged(MediaPlayer* player, int newState);
    void focusChanged(QWindow* focused);
    void publish();
    MediaControlState currentState() const;
    bool somethingToPlay() const;

    MainWindow& m_window;
    SlideshowController& m_slideshow;
    QPointer<PlayerWindow> m_lastActive;
    QHash<const MediaPlayer*, GivenItem> m_given;
    std::uint64_t m_itemsGiven = 0;
    // Made last: it may ask the handler as soon as it is on the bus.
    std::unique_ptr<MediaControls> m_controls;
};
