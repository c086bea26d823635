#pragma once

#include "slideshow/FailureBackoff.h"

#include <QString>

#include <cstdint>
#include <functional>

class MediaPlayer;
class PlayList;
class QWidget;
class RandomSource;
class ShowOptions;
class WindowPointer;
struct AppServices;

// What every show works with: the services, the options and the play list as they stand, the
// window that owns the show's message boxes, its pointer, the random source of all picks, the
// in-order position that every show takes up where the one before left it, how long a show
// rests after a pass in which nothing could be played, and who hears of every item given.
struct ShowContext {
    AppServices& services;
    const ShowOptions& options;
    const PlayList& playList;
    QWidget* owner;
    WindowPointer& pointer;
    RandomSource& random;
    std::int32_t& inOrderPosition; // the last in-order position picked or stepped to
    BackoffWaits failureWaits;
    std::function<void(MediaPlayer& player, const QString& path)> itemGiven;
};
