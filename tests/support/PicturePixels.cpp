/*
 * Reads single screen pixels inside a player's child widget named "video" and compares them with a
 * colour, allowing some tolerance.
 */
#include "PicturePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

QWidget* PictureSurface(const QWidget& player) {
    return player.findChild<QWidget*>(QStringLiteral("video"));
}

QColor ShownInPicture(const QWidget& player, QPoint at) {
    // Maps the point to global coordinates, because grabWindow(0, …) reads the whole screen in
    // screen coordinates.
    const QPoint global = PictureSurface(player)->mapToGlobal(at);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

bool LooksLike(const QColor& actual, const QColor& expected) {
    // Each channel must be within 39. For example, (200, 10, 10) is not red, because its red
    // channel is 55 away.
    return std::abs(actual.red() - expected.red()) < 40 &&
           std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}
