#pragma once

#include <QString>
#include <QWidget>

// Play states, with the values the slideshow tests.
enum PlayState {
    PlayStateUndefined = 0,
    PlayStateStopped = 1,
    PlayStatePaused = 2,
    PlayStatePlaying = 3,
    PlayStateMediaEnded = 8,
    PlayStateTransitioning = 9,
    PlayStateReady = 10,
};

// How long a still picture stays unless the player is told otherwise.
constexpr double kDefaultPictureSeconds = 5.0;

// The embedded media player of a player window: one item at a time, video or picture.
//
// Contract:
// - setURL opens the item and starts it at once, dropping the item before. An item that must be
//   decoded first stays in 9 until it is, then plays.
// - playState is 3 while an item plays; duration() is valid from then on.
// - An item that plays to its end reports 8 and then comes to rest in 1.
// - stop() leads to 1; closeMedia() to 10; an item that cannot be opened ends in 10. One item
//   is one regular file: a folder, a pipe, a device or a playlist file cannot be opened.
// - PlayStateChange is raised on every change, only for the current item, and Click on a mouse
//   click on the picture; both on the GUI thread. Keys are never consumed: they reach the window.
class MediaPlayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setURL(const QString& path) = 0;
    virtual QString URL() const = 0;
    virtual void closeMedia() = 0;
    // A hint: `path` is likely the item given next, which the player may get ready meanwhile
    // (open it up to its first frame, or decode a photo it cannot play as it is) so that the
    // switch to it takes no longer. Only the last hint counts; an item given instead drops it.
    virtual void prepare(const QString& path) = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double duration() const = 0;
    virtual int playState() const = 0;

    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;

    // "full" shows the transport bar under the picture, "none" hides it.
    virtual QString uiMode() const = 0;
    virtual void setUiMode(const QString& mode) = 0;
    virtual bool stretchToFit() const = 0;
    virtual void setStretchToFit(bool stretch) = 0;
    virtual bool windowlessVideo() const = 0;
    virtual void setWindowlessVideo(bool windowless) = 0;

    // How long a picture stays before it ends like a video, kDefaultPictureSeconds unless set:
    // a still one for exactly as long, an animated one looped for as long and played through
    // once at least.
    virtual double pictureDuration() const = 0;
    virtual void setPictureDuration(double seconds) = 0;

    // Shows `text` in a corner of the picture, readable on any picture, until `milliseconds`
    // after the current item has started; the next item drops it.
    virtual void showCaption(const QString& text, int milliseconds) = 0;

    // Why the last item could not be opened, in words for a log; empty while none has failed
    // since the last setURL.
    virtual QString failureReason() const = 0;

signals:
    void PlayStateChange(int newState);
    void Click();
};
