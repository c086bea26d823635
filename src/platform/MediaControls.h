#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The desktop's media controls (panel player widgets, media keys, phone remotes): what they are
// told of the program, and what they may ask of it.

enum class MediaCommand { Next, Previous, Play, Pause, PlayPause, Stop };

enum class PlaybackStatus { Stopped, Playing, Paused };

// The item on screen.
struct MediaControlItem {
    QString path;
    // Tells one giving of an item from the next, also of the same file.
    std::uint64_t number = 0;
    std::optional<std::chrono::microseconds> length; // none until the player knows it
    bool operator==(const MediaControlItem&) const = default;
};

struct MediaControlState {
    PlaybackStatus status = PlaybackStatus::Stopped;
    std::optional<MediaControlItem> item;
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool operator==(const MediaControlState&) const = default;
};

// What the program does when asked from the desktop. A command is either carried out or
// refused, with the reason given back to the one who asked.
class MediaControlHandler {
public:
    virtual ~MediaControlHandler() = default;

    // The reason of a refusal; none when the command is carried out.
    using Refusal = std::optional<QString>;

    virtual Refusal command(MediaCommand command) = 0;
    // Brings the program's main window up.
    virtual void raise() = 0;
    virtual Refusal quit() = 0;
    // How far the item on screen has played.
    virtual std::chrono::microseconds position() const = 0;
};

// The desktop's side: told every change of what plays, it passes it on to whoever listens.
class MediaControls {
public:
    virtual ~MediaControls() = default;
    virtual void publish(const MediaControlState& state) = 0;
};

// Makes the desktop's side for the handler; main.cpp makes the real one, tests a recording one.
using MediaControlsFactory =
    std::function<std::unique_ptr<MediaControls>(MediaControlHandler& handler)>;
