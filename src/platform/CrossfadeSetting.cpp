/*
 * Reads the crossfade option from the settings and turns its seconds into a length in
 * milliseconds.
 */
#include "platform/CrossfadeSetting.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <cmath>

double CrossfadeSeconds(const SettingsStore& settings) {
    bool ok = false;
    const double seconds =
        settings.getSetting(settings_key::kCrossfadeSeconds, QString()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return kCrossfadeUsualSeconds;
    // A stored 3 is clamped to 2.0 and a stored 0.2 to 0.5; missing or unparsable text gives 1.0.
    return std::clamp(seconds, kCrossfadeShortestSeconds, kCrossfadeLongestSeconds);
}

std::chrono::milliseconds CrossfadeLength(const SettingsStore& settings) {
    if (!settings.isOn(settings_key::kCrossfade))
        return std::chrono::milliseconds(0);
    // 1.25 seconds becomes 1250 ms.
    return std::chrono::milliseconds(std::lround(CrossfadeSeconds(settings) * 1000));
}
