/*
 * Tries every column count from one up to the window count, each with just enough rows for all the
 * windows, and keeps the grid whose cells hold the most area of the designed window shape. cell
 * then splits a rectangle into that grid at whole-pixel boundaries.
 */
#include "slideshow/WallGrid.h"

#include "slideshow/Tiling.h"

#include <algorithm>

namespace {

// The area of the largest window of the designed shape inside a cell.
double DesignedShapeArea(double width, double height) {
    // Example: the shape is 5200/4200, about 1.238, so a 1000 by 500 cell fits a window 619 wide
    // and 500 high, about 309,500 square pixels.
    constexpr double kShape = double(kWallWindowWidth) / kWallWindowHeight;
    const double fittedWidth = std::min(width, height * kShape);
    return fittedWidth * (fittedWidth / kShape);
}

// Where the `index`th of `parts` equal parts of `length` begins, in whole pixels.
int Boundary(int length, int parts, int index) {
    // Widened to long long before multiplying; 1921 pixels in 2 parts put the boundary at 960, so
    // the cells are 960 and 961 wide.
    return static_cast<int>(static_cast<long long>(length) * index / parts);
}

} // namespace

WallGrid::WallGrid(int windows, QSize area) {
    // With no windows or an empty area, the grid stays 1 by 1.
    if (windows < 1 || area.isEmpty())
        return;
    double bestArea = -1;
    int bestEmpty = 0;
    for (int columns = 1; columns <= windows; ++columns) {
        // Rounds up: 5 windows in 2 columns need 3 rows, leaving 1 cell empty.
        const int rows = (windows + columns - 1) / columns;
        const int empty = columns * rows - windows;
        const double shown = windows * DesignedShapeArea(double(area.width()) / columns,
                                                         double(area.height()) / rows);
        // A strictly larger area is needed to replace the best grid, so on a full tie the grid
        // with fewer columns, found first, stays.
        if (shown > bestArea || (shown == bestArea && empty < bestEmpty)) {
            bestArea = shown;
            bestEmpty = empty;
            m_columns = columns;
            m_rows = rows;
        }
    }
}

QRect WallGrid::cell(int index, const QRect& area) const {
    // Row-major: with 3 columns, index 4 is column 1 of row 1.
    const int column = index % m_columns;
    const int row = index / m_columns;
    const int left = Boundary(area.width(), m_columns, column);
    const int top = Boundary(area.height(), m_rows, row);
    return QRect(area.x() + left, area.y() + top,
                 Boundary(area.width(), m_columns, column + 1) - left,
                 Boundary(area.height(), m_rows, row + 1) - top);
}
