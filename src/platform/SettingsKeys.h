#pragma once

#include <QString>

// The keys of the settings file, which every layer names through these: docs/settings.md says
// what each holds. The texts are those the file has always had.
namespace settings_key {

inline const QString kFullscreenMode = QStringLiteral("Option1");
inline const QString kSizeableMode = QStringLiteral("Option2");
inline const QString kSeveralWindowsMode = QStringLiteral("Option3");
inline const QString kRandomOrder = QStringLiteral("Option4");
inline const QString kInOrder = QStringLiteral("Option5");
inline const QString kRandomStart = QStringLiteral("Check1");
inline const QString kMute = QStringLiteral("Check2");
inline const QString kPlayLengthOn = QStringLiteral("Check4");
inline const QString kLoop = QStringLiteral("Infinite Loop");
inline const QString kPasswordLock = QStringLiteral("Password Mouse Move");
inline const QString kPassword = QStringLiteral("Password");
inline const QString kPlayLengthSeconds = QStringLiteral("Slideshow Interval");
inline const QString kWindowCount = QStringLiteral("Number Of Videos");
inline const QString kPictureSeconds = QStringLiteral("ImageTime");
inline const QString kFileList = QStringLiteral("Videos");
inline const QString kFolderList = QStringLiteral("Listview5");
inline const QString kLastFolder = QStringLiteral("LastFolder");
inline const QString kFolderBrowserStart = QStringLiteral("LastFolderDot");
inline const QString kExtension = QStringLiteral("Extension");
inline const QString kSampleRecord = QStringLiteral("Snapshot");
// Not one of the file's first keys: where a show started by --start goes on.
inline const QString kResumePosition = QStringLiteral("Resume Position");
// Options of the "More options..." dialog, each "1" when ticked and off otherwise.
inline const QString kPlayEveryFile = QStringLiteral("Play Every File");
inline const QString kShuffleWithoutRepeats = QStringLiteral("Shuffle Without Repeats");
inline const QString kShowFileName = QStringLiteral("Show File Name");
inline const QString kFitWallToScreen = QStringLiteral("Fit Wall To Screen");
inline const QString kShowOnEveryMonitor = QStringLiteral("Show On Every Monitor");
inline const QString kCrossfade = QStringLiteral("Crossfade");
// The crossfade's length in seconds, set beside its tick.
inline const QString kCrossfadeSeconds = QStringLiteral("Crossfade Seconds");
// Set in the file only: "0" decodes every video in software, anything else on a device's
// decoder where one works.
inline const QString kHardwareDecoding = QStringLiteral("HardwareDecoding");

} // namespace settings_key
