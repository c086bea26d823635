#pragma once

#include <cstdint>

class MediaPlayer;
class QTimer;

// One tick of a play-length timer: once the watched player is at or past `stopAt` seconds it
// is stopped and the timer switches itself off. A timer with no player left to watch (its
// window has been closed) only switches itself off.
void StopAtPlayLength(QTimer& timer, MediaPlayer* player, std::int32_t stopAt);
