#pragma once

#include <QString>

// A reversible scramble of single-byte texts (each character a code from 0 to 255; a character
// above 255 counts as "?"), with a key used cyclically. Pending events are served while it runs.
QString ScrambleText(const QString& text, const QString& key);
QString UnscrambleText(const QString& text, const QString& key);
