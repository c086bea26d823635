/*
 * Moves the tile cursor one window right, wrapping rows past the screen.
 */
#include "slideshow/Tiling.h"

void TileCursor::advance(int windowWidth, int windowHeight, int screenWidth) {
    x += windowWidth;
    if (x > screenWidth) {
        x = 0;
        y += windowHeight;
    }
}
