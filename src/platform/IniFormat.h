#pragma once

#include <QSettings>

class QIODevice;

// The settings file's INI dialect. Qt's own reader cuts a value at an unquoted ";" and gives up
// on a line it cannot parse, so a hand-written "Videos=a.mp4;b.mp4" or a "# note" would lose
// entries or mark the whole file as broken. Here ";" and "#" start a comment only at the start
// of a line, the rest of a line is its value, and a line without "=" is skipped. Values are
// texts; unquoted commas stay in the text. What is written is what Qt's INI writer writes for
// the same texts, so that Qt's reader and older versions of the program read it unchanged.
namespace ini {

// Keys in the map are "Section/key"; keys outside any section (or under [General]) have no
// section part. Never fails: a line that cannot be parsed is left out.
bool read(QIODevice& device, QSettings::SettingsMap& map);

// Values are written as texts. Fails only when the device does.
bool write(QIODevice& device, const QSettings::SettingsMap& map);

// The two functions above registered with QSettings for files ending in ".ini".
QSettings::Format format();

} // namespace ini
