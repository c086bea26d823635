// The grid of a wall fitted to its monitor: the shape of grid each count takes on a landscape and
// a portrait work area, and cells that tile the area edge to edge without overlapping.
#include "slideshow/WallGrid.h"

#include <QtTest>

class WallGridTest : public QObject {
    Q_OBJECT
private slots:
    void gridFitsTheAreasShape_data();
    void gridFitsTheAreasShape();
};

void WallGridTest::gridFitsTheAreasShape_data() {
    QTest::addColumn<int>("windows");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    const QRect landscape(0, 0, 1920, 1080);
    const QRect portrait(1920, 40, 1080, 1880); // on a second monitor, below a panel
    QTest::newRow("1, landscape") << 1 << landscape << 1 << 1;
    QTest::newRow("2, landscape: side by side") << 2 << landscape << 2 << 1;
    QTest::newRow("3, landscape: a cell left empty beats slivers") << 3 << landscape << 2 << 2;
    QTest::newRow("6, landscape") << 6 << landscape << 3 << 2;
    QTest::newRow("7, landscape: two rows of four") << 7 << landscape << 4 << 2;
    QTest::newRow("9, landscape") << 9 << landscape << 3 << 3;
    QTest::newRow("16, landscape") << 16 << landscape << 4 << 4;
    QTest::newRow("2, portrait: one above the other") << 2 << portrait << 1 << 2;
    QTest::newRow("4, portrait: a column") << 4 << portrait << 1 << 4;
    QTest::newRow("9, portrait") << 9 << portrait << 2 << 5;
    QTest::newRow("16, portrait") << 16 << portrait << 3 << 6;
}

void WallGridTest::gridFitsTheAreasShape() {
    QFETCH(int, windows);
    QFETCH(QRect, area);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const WallGrid grid(windows, area.size());
    QCOMPARE(grid.columns(), columns);
    QCOMPARE(grid.rows(), rows);

    // Every cell of the grid, used or not, together: the area, exactly.
    qint64 covered = 0;
    QList<QRect> cells;
    for (int index = 0; index < columns * rows; ++index) {
        const QRect cell = grid.cell(index, area);
        QVERIFY2(area.contains(cell),
                 qPrintable(QStringLiteral("cell %1 leaves the area").arg(index)));
        for (const QRect& other : std::as_const(cells))
            QVERIFY2(!other.intersects(cell),
                     qPrintable(QStringLiteral("cell %1 overlaps").arg(index)));
        cells << cell;
        covered += qint64(cell.width()) * cell.height();
    }
    QCOMPARE(covered, qint64(area.width()) * area.height());
    // Rows fill from left to right, top down.
    QCOMPARE(grid.cell(0, area).topLeft(), area.topLeft());
    if (columns > 1)
        QCOMPARE(grid.cell(1, area).top(), area.top());
}

QTEST_APPLESS_MAIN(WallGridTest)
#include "wall_grid_test.moc"
