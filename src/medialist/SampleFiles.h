#pragma once

#include <QString>

class ListView;
class QWidget;
class SettingsStore;
struct AppServices;

// Records the files of the Samples folder under "Snapshot".
void SaveSampleSnapshot(SettingsStore& settings, const QString& programFolder);

// Adds each recorded sample file that still exists and is not yet in `list` to its end, then
// offers to open the Samples folder in the desktop's file browser.
void AddSampleFiles(AppServices& services, QWidget* owner, ListView& list);

// Some row of `list` has exactly `text`.
bool ListContains(const ListView& list, const QString& text);
