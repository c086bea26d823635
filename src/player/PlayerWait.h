#pragma once

#include <chrono>
#include <functional>

class PlayerWindow;

// Serves events, blocked until the next one arrives, until `reached` holds for the state of
// the window's player. Returns false instead when the window is closed or a stop is requested
// first.
bool WaitForPlayer(PlayerWindow& window, const std::function<bool(int state)>& reached);

// Serves events for `pause`, using no CPU meanwhile. Returns false instead when the window is
// closed or a stop is requested first.
bool PauseShow(PlayerWindow& window, std::chrono::milliseconds pause);

// The player plays the new item, or has come to rest without it (it failed to open, or was
// stopped or closed first).
bool IsPlayingOrAtRest(int state);
