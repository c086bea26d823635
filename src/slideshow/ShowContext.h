#pragma once

class PlayList;
class QWidget;
class RandomSource;
class ShowOptions;
class WindowPointer;
struct AppServices;

// What every show works with: the services, the options and the play list as they stand, the
// window that owns the show's message boxes, its pointer, and the random source of all picks.
struct ShowContext {
    AppServices& services;
    const ShowOptions& options;
    const PlayList& playList;
    QWidget* owner;
    WindowPointer& pointer;
    RandomSource& random;
};
