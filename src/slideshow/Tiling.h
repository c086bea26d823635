#pragma once

// The outer size of a window of the several-windows mode, in twips.
constexpr int kWallWindowWidth = 5200;
constexpr int kWallWindowHeight = 4200;

// Where the several-windows mode puts its next window, in twips: rows fill from left to right,
// and a new row starts only once the next left edge lies beyond the right edge of the screen,
// so the last window of a row may reach past it. Rows go on downwards without limit.
struct TileCursor {
    int x = 0;
    int y = 0;

    void advance(int windowWidth, int windowHeight, int screenWidth);
};
