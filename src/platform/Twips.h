#pragma once

#include <QPoint>
#include <QRect>

// Window layout unit: 1440 twips to the logical inch.
namespace twips {

int toPixels(int twips);
int fromPixels(int pixels);
QRect rect(int left, int top, int width, int height);

// Size of the primary screen.
int screenWidth();
int screenHeight();

} // namespace twips
