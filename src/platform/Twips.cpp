/*
 * Converts between twips and pixels at the primary screen's logical DPI, read again on each call
 * so results follow the current screen; screen sizes come back in twips, or zero without a screen.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace twips {
namespace {

double logicalDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

} // namespace

// At 96 DPI, 720 twips gives 720 * 96 / 1440 = 48 pixels; lround rounds halves away from zero.
int toPixels(int twips) { return static_cast<int>(std::lround(twips * logicalDpi() / 1440.0)); }

int fromPixels(int pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi())); }

QRect rect(int left, int top, int width, int height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

int screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? fromPixels(screen->geometry().width()) : 0;
}

int screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? fromPixels(screen->geometry().height()) : 0;
}

} // namespace twips
