#pragma once

#include <QRect>
#include <QSize>

// A wall fitted to its monitor: `windows` windows as a grid over the monitor's work area, rows
// filled from left to right and top down. Of all grids without an empty row, the one whose cells
// hold the largest windows of the designed shape, so that the least area goes unused for the
// monitor's shape; among equals the one with the fewest empty cells.
class WallGrid {
public:
    WallGrid(int windows, QSize area);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    // The outer edges of window `index` (from 0) within `area`, in pixels. Neighbours share
    // their edges without overlapping, and the grid ends at the area's edges.
    QRect cell(int index, const QRect& area) const;

private:
    int m_columns = 1;
    int m_rows = 1;
};
