#pragma once

#include <QString>

class SettingsStore;

// Records the files of the Samples folder under "Snapshot".
void SaveSampleSnapshot(SettingsStore& settings, const QString& programFolder);
