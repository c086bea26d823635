#pragma once

#include "slideshow/ReportLabels.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class ErrorReport;
class MediaPlayer;
class PlayerWindow;
class QScreen;
class QTimer;
class ShowOptions;
struct ShowContext;
struct ShowState;

// The statements that start and limit one item in a player window, shared by the shows. Each
// runs as steps of the caller's error report, under the labels it is given, and reads the
// options at the moment it runs.

// Where a show opens its windows: the monitor of the main window, else the primary one; none
// without a screen.
QScreen* ShowScreen(const ShowOptions& options);
// The monitors a show opens its windows on: the show's monitor, and with the every-monitor
// option each other one after it.
QList<QScreen*> ShowScreens(const ShowOptions& options);

// Black; caption "Now playing " and the path; the current file; URL; picture filling the
// player, drawn windowless; mute or full volume; player width = window width - 90 twips. True
// when the player was given the item.
bool SizeableSetup(ErrorReport& report, const SizeableSetupLabels& labels, const ShowContext& show,
                   ShowState& state, PlayerWindow& window, std::int32_t position);

// Black and fullscreen on `monitor` (none: left where it is); URL; the current file; picture
// filling the player, drawn windowless; mute or full volume; no transport bar; player height =
// window height less 200 twips, width = window width. True when the player was given the item.
bool FullscreenSetup(ErrorReport& report, const FullscreenSetupLabels& labels,
                     const ShowContext& show, ShowState& state, PlayerWindow& window,
                     const QScreen* monitor, std::int32_t position);

// What limits the current item: the play length, else a timed picture's time, else nothing.
struct ItemLimit {
    QString text;
    bool picture = false;
    bool limits = false;

    static ItemLimit of(const ShowOptions& options, const QString& currentFile);

    // The label of the step that writes the show's stop position, or the window's own; none
    // when the handler has no such step.
    std::optional<int> showLabel(const StopLabels& labels) const;
    std::optional<int> windowLabel(const StopLabels& labels) const;
};

// The stop position `limit` gives an item started at `start` seconds, written to `target` in
// the step `label`; nothing without a label or a limit.
void WriteStopPosition(ErrorReport& report, std::optional<int> label, std::int32_t& target,
                       const ItemLimit& limit, double start);

// Gives the player the item at `path`. Every start of an item, whatever starts it, goes through
// here, so that it also says how long a picture lasts and one picture's time never stays for the
// next: the play length while it is ticked, else the picture time (one second at least), else
// the player's default time. The player applies it to any picture it finds, still or animated,
// whatever the file's name. With the file-name option on, the item begins with its caption. The
// show's listener hears of it once the player has it.
void GiveItem(const ShowContext& show, MediaPlayer& player, const QString& path);

// A picture moved `start` seconds into its time still shows for its whole time: its end moves
// on with it. The player applies it only if its item is a picture.
void KeepPictureTimeAfterStart(MediaPlayer& player, const ShowOptions& options, double start);

// Draws a random start point in the playing item and moves there; the start point.
std::int32_t MoveToRandomStart(ErrorReport& report, const RandomStartLabels& labels,
                               const ShowContext& show, MediaPlayer& player);

// Switches `timer` on, if it is off, when the play length option is ticked, and off when not.
void SwitchOnTimer(ErrorReport& report, int label, const ShowOptions& options, QTimer& timer);

// The player plays the new item, or has come to rest without it (it failed to open, or was
// stopped or closed first).
bool IsPlayingOrAtRest(int state);
