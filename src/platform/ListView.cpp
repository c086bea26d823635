/*
 * Wraps a QTreeWidget as a flat list of rows that carry text only, in column 0. Every public
 * method speaks in 1-based positions: it subtracts one to reach Qt's 0-based top-level index, or
 * adds one on the way back, and 0 stands for "no row". Columns exist only as addColumn creates
 * them, one heading at a time.
 */
#include "platform/ListView.h"

#include "platform/Twips.h"

#include <QHeaderView>

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {
    // Starting from zero columns lets addColumn give the first heading column 0, the second column
    // 1, and so on.
    setColumnCount(0);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

QString ListView::itemText(int position) const {
    // Position 0, or any position past count(), finds no item and so yields an empty string;
    // position 1 reads topLevelItem(0).
    const QTreeWidgetItem* row = topLevelItem(position - 1);
    return row ? row->text(0) : QString();
}

QStringList ListView::texts() const {
    QStringList result;
    result.reserve(count());
    for (int i = 0; i < count(); ++i)
        result << topLevelItem(i)->text(0);
    return result;
}

void ListView::addItem(const QString& text) { addItems({text}); }

void ListView::addItems(const QStringList& texts) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(texts.size());
    // Each row holds its text in column 0 and nothing in the other columns.
    for (const QString& text : texts)
        rows << new QTreeWidgetItem(QStringList{text});
    addTopLevelItems(rows);
}

void ListView::removeItem(int position) {
    QTreeWidgetItem* row = topLevelItem(position - 1);
    if (!row)
        return;
    // Read before the item is deleted, since the row cannot be asked afterwards.
    const bool wasSelected = row->isSelected();
    delete takeTopLevelItem(position - 1);
    // The view would select the next row in its place, and a second Delete would remove that
    // row too: a removal leaves nothing selected.
    if (wasSelected)
        clearSelection();
}

int ListView::selectedPosition() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // The selection mode is single, so at most one item is selected and the first is the only one.
    return selected.isEmpty() ? 0 : positionOf(selected.first());
}

void ListView::selectPosition(int position) {
    // Clearing comes first, so a position with no row leaves nothing selected.
    clearSelection();
    if (QTreeWidgetItem* row = topLevelItem(position - 1)) {
        row->setSelected(true);
        // Making the row current as well moves the keyboard cursor there, so arrow keys continue
        // from it.
        setCurrentItem(row);
    }
}

int ListView::hitTest(const QPoint& viewportPoint) const {
    return positionOf(itemAt(viewportPoint));
}

int ListView::positionOf(const QTreeWidgetItem* item) const {
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row, which turns into 0
    // here just as a null item does.
    return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1 : 0;
}

void ListView::markItem(int position, const QString& problem) {
    QTreeWidgetItem* row = topLevelItem(position - 1);
    if (!row)
        return;
    // A null QVariant removes the foreground role, so the row falls back to the view's normal text
    // colour.
    const QVariant colour =
        problem.isEmpty() ? QVariant() : QVariant(palette().brush(QPalette::Disabled, QPalette::Text));
    // Only columns that exist are marked, so rows are greyed across every heading added so far.
    for (int column = 0; column < columnCount(); ++column) {
        row->setData(column, Qt::ForegroundRole, colour);
        row->setToolTip(column, problem);
    }
}

void ListView::addColumn(const QString& heading) {
    const int column = columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, heading);
}

void ListView::setColumnWidthTwips(int column, int twips) {
    // Widths are stored in twips and converted to pixels on each call, through twips::toPixels.
    setColumnWidth(column, twips::toPixels(twips));
}
