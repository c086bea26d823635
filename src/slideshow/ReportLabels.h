#pragma once

#include <optional>

// The line labels of a handler's steps, the numbers an error report shows its reader. Each show
// names the labels of its handlers in tables of these; no label is computed.

// The set-up of an item in the sizeable window.
struct SizeableSetupLabels {
    int caption;
    int currentFile;
    int url;
    int stretch;
    int sound;
    int playerWidth;
};

// The set-up of an item in the fullscreen window.
struct FullscreenSetupLabels {
    int url;
    int currentFile;
    int stretch;
    int sound;
    int transportBar;
    int playerSize;
};

// Where an item's stop position is written: into the show's, and into the window's own where
// the window has one. A handler writes only the positions it has a step for.
struct StopLabels {
    std::optional<int> playLength = {};
    std::optional<int> windowPlayLength = {};
    std::optional<int> pictureTime = {};
    std::optional<int> windowPictureTime = {};
};

// The move to a random start point, and the stop positions that move with it.
struct RandomStartLabels {
    int draw;
    int seek;
    StopLabels stop;
};

// What limits an item once it is given: its stop position, the random start, the cut timer.
struct ItemLimitLabels {
    StopLabels stop;
    RandomStartLabels randomStart;
    int cutTimer;
};

// ESC and V: the password (with the lock on), the stop request, the media closed.
struct StopKeyLabels {
    int allowed;
    int requestStop;
    int closeMedia;
};

// Z and B: the position, the new item, the current file.
struct StepKeyLabels {
    int position;
    int url;
    int currentFile;
};
