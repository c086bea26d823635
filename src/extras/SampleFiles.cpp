/*
 * Defines SaveSampleSnapshot with a body that ignores both arguments.
 */
#include "extras/SampleFiles.h"

void SaveSampleSnapshot(SettingsStore&, const QString&) {}
