#pragma once

#include <QStringList>
#include <QTreeWidget>

// A list of text-only rows addressed by 1-based position, with header columns sized in twips.
class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    int count() const { return topLevelItemCount(); }
    QString itemText(int position) const;
    QStringList texts() const;
    void addItem(const QString& text);
    void addItems(const QStringList& texts);
    // Removing the selected row leaves no row selected.
    void removeItem(int position);
    void clearItems() { clear(); }

    // 0 when no row is selected.
    int selectedPosition() const;
    void selectPosition(int position);
    // The row under a point of the viewport, or 0.
    int hitTest(const QPoint& viewportPoint) const;
    int positionOf(const QTreeWidgetItem* item) const;

    // Greys the row and gives it `problem` as its tooltip; an empty problem shows it as usual.
    void markItem(int position, const QString& problem);

    void addColumn(const QString& heading);
    void setColumnWidthTwips(int column, int twips);
};
