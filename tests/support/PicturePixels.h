#pragma once

#include <QColor>
#include <QPoint>

class QWidget;

// The player's picture surface, where its frames are drawn.
QWidget* PictureSurface(const QWidget& player);

// What the screen shows at `at` in the player's picture surface.
QColor ShownInPicture(const QWidget& player, QPoint at);

// Whether a colour read from the screen is `expected`, within what scaling and colour conversion
// change of a flat colour.
bool LooksLike(const QColor& actual, const QColor& expected);
