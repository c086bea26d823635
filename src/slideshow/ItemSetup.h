#pragma once

#include <cstdint>

class ErrorReport;
class PlayerWindow;
class QScreen;
class QTimer;
class ShowOptions;
struct ShowContext;
struct ShowState;

// The statements that start one item in a player window, shared by Start Slideshow, by the
// several-windows mode's own advance and by the keys. Each runs as numbered steps of the
// caller's error report, from the label it is given, and reads the options at the moment it
// runs.

// Which stop positions an item's start writes.
struct StopTargets {
    std::int32_t* windowDuration = nullptr; // the window's own play duration, if it has one
    bool sharedAfterStart = true;           // the show's stop position takes the start point too
    bool pictureIgnoresStart = false;       // a timed picture's stop stays without the start point
};

// Where a show opens its windows: the monitor of the main window, else the primary one; none
// without a screen.
QScreen* ShowScreen(const ShowOptions& options);

// Black; caption "Now playing " and the path; the current file; URL; picture filling the
// player, drawn windowless; mute or full volume; player width = window width - 90 twips. True
// when the player was given the item. Labels line to line + 10.
bool SizeableSetup(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                   PlayerWindow& window, std::int32_t position);

// Black and fullscreen on the show's monitor; URL; the current file; picture filling the
// player, drawn windowless; mute or full volume; no transport bar; player height = window height
// - 200 twips, width = window width. True when the player was given the item. Labels line to
// line + 10.
bool FullscreenSetup(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                     PlayerWindow& window, std::int32_t position);

// The play length, or the picture time for a timed picture, rounded, into the stop positions.
// A timed picture lasts in the player until that position (one second at least), any other
// picture the player's default time. Labels line to line + 6.
void SetStopPosition(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                     PlayerWindow& window, const StopTargets& targets);

// Moves the playing item to a random start point and the stop positions with it. Labels line
// to line + 10.
void MoveToRandomStart(ErrorReport& report, int line, const ShowContext& show, ShowState& state,
                       PlayerWindow& window, const StopTargets& targets);

// Switches `timer` on, if it is off, when the play length option is ticked, and off when not.
void SwitchOnTimer(ErrorReport& report, int line, const ShowOptions& options, QTimer& timer);

// The player plays the new item, or has come to rest without it (it failed to open, or was
// stopped or closed first).
bool IsPlayingOrAtRest(int state);
