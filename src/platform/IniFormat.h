#pragma once

#include <QByteArray>
#include <QMap>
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
void read(QIODevice& device, QSettings::SettingsMap& map);

// One setting's line, "key=value\n" with both escaped; `key` is without its section. A store
// keeps each line, so that writing a file costs a copy of the lines however long a value is.
QByteArray settingLine(QStringView key, const QString& value);

// The text of a file: `lines` maps each "Section/key" (no section part outside any section) to
// its setting line. Sections and keys come in the order Qt's writer gives them.
QByteArray fileText(const QMap<QString, QByteArray>& lines);

} // namespace ini
