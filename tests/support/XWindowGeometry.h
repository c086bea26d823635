#pragma once

#include <QRect>
#include <QString>
#include <optional>

// Where a window of the test's display is, read from the X server with xdotool and xprop.

// The window's client area, without any frame; nothing when the server could not say.
std::optional<QRect> clientArea(const QString& window);
// The window's outer edges, the window manager's frame included; nothing before the window
// manager has framed it.
std::optional<QRect> outerEdges(const QString& window);
// The work area the window manager leaves to windows on the first desktop.
std::optional<QRect> workArea();

QString describe(const QRect& r);
