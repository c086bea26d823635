#pragma once

#include <QString>

class QScreen;

// The options a show reads. Every getter reads the option as it stands at the moment of the
// call, so a change made during a show applies from the next item or event on. The main
// window implements it over its controls.
class ShowOptions {
public:
    virtual ~ShowOptions() = default;

    // The play mode; one at most is chosen.
    virtual bool fullscreenMode() const = 0;
    virtual bool sizeableMode() const = 0;
    virtual bool severalWindowsMode() const = 0;
    // The play order; one at most is chosen.
    virtual bool randomOrder() const = 0;
    virtual bool inOrder() const = 0;

    // Check boxes, each ticked only when its value is 1.
    virtual bool randomStart() const = 0;
    virtual bool mute() const = 0;
    virtual bool loop() const = 0;
    // The play-length box's value: 0 unticked, 1 ticked, 2 greyed. Pictures keep their own
    // time only while it is 0.
    virtual int playLengthValue() const = 0;
    bool playLength() const { return playLengthValue() == 1; }

    // The text boxes as typed; the show converts them when it needs them.
    virtual QString playLengthText() const = 0;
    virtual QString pictureTimeText() const = 0;
    virtual QString windowCountText() const = 0;

    // The monitor that holds the main window, where a show opens its windows; none when unknown.
    virtual QScreen* showScreen() const = 0;

    // The password lock: a click, ESC or V in a show window asks for the password. Read from
    // the settings at the moment of asking, so that a lock switched on during a show holds.
    virtual bool passwordLock() const = 0;

    // Random order plays every item once per pass, in a fresh order each pass, the windows of a
    // wall sharing one order.
    virtual bool shuffleWithoutRepeats() const = 0;
    // Each item begins with its file name in a corner of its window.
    virtual bool showFileName() const = 0;
    // The windows of the several-windows mode fill the work area of their monitor as a grid.
    virtual bool fitWallToScreen() const = 0;
    // Every monitor gets the show: a fullscreen window each, or a wall each.
    virtual bool showOnEveryMonitor() const = 0;
};
