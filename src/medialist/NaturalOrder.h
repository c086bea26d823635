#pragma once

#include <QString>

// File-manager order of names: case-insensitive, runs of digits compared as numbers ("clip2"
// before "clip10"), ties broken by code point.
bool NaturalLess(QStringView a, QStringView b);
