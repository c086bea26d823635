#pragma once

#include <chrono>

class SettingsStore;

// The lengths a crossfade between items may have, in seconds.
constexpr double kCrossfadeShortestSeconds = 0.5;
constexpr double kCrossfadeLongestSeconds = 2.0;
constexpr double kCrossfadeUsualSeconds = 1.0;

// How long a player blends one item into the next, from the "More options..." dialog: zero when
// the option is off; a length outside the range is brought into it, one that cannot be read
// is the usual one.
std::chrono::milliseconds CrossfadeLength(const SettingsStore& settings);

// The stored length in seconds, whether or not the option is on.
double CrossfadeSeconds(const SettingsStore& settings);
