#pragma once

#include <cstdint>

class ErrorReport;
class Form1;
class PlayerWindow;
class QTimer;

// The statements that start one item in a player window, shared by Start Slideshow and by a
// sizeable window's own advance. Each runs as numbered steps of the caller's error report,
// from the label it is given, and reads the main window's options at the moment it runs.

// Which stop positions an item's start writes.
struct StopTargets {
    std::int32_t* windowDuration = nullptr; // the sizeable window's own lFPlayDuration, if used
    bool sharedAfterStart = true;           // lStopAtSeconds takes the random start point too
    bool pictureIgnoresStart = false;       // a timed picture's stop stays without the start point
};

// Black; caption "Now playing " and the path; sCurrentFile; URL; picture filling the player,
// drawn windowless; mute or full volume; player width = window width - 90 twips. True when
// the player was given the item. Labels line to line + 10.
bool SizeableSetup(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                   std::int32_t position);

// Black and maximised; URL; sCurrentFile; picture filling the player, drawn windowless; mute
// or full volume; no transport bar; player height = window height - 200 twips, width = window
// width. True when the player was given the item. Labels line to line + 10.
bool FullscreenSetup(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                     std::int32_t position);

// The stop position, then (with the random start option) the random start once the player
// plays, then `timer` switched on when the play length option is ticked. Returns at once if the window is closed during the wait. Labels line to
// line + 22.
void LimitItem(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
               const StopTargets& targets, QTimer& timer);

// The play length (Text1), or the picture time (Text4) for a timed picture, rounded, into the
// stop positions. A timed picture lasts in the player until that position (one second at
// least), any other picture the player's default time. Labels line to line + 6.
void SetStopPosition(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                     const StopTargets& targets);

// Moves the playing item to a random start point and the stop positions with it. Labels line
// to line + 10.
void MoveToRandomStart(ErrorReport& report, int line, const Form1& form, PlayerWindow& window,
                       const StopTargets& targets);

// Switches `timer` on, if it is off, when the play length option is ticked, and off when not.
void SwitchOnTimer(ErrorReport& report, int line, const Form1& form, QTimer& timer);
