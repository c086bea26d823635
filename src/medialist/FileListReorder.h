#pragma once

#include <QCursor>
#include <QObject>
#include <QPersistentModelIndex>

class ListView;

// Reorders the file list by dragging: while the button is held, the dragged row trades texts
// with the row under the pointer, so it travels with the pointer; near the list's top and bottom
// edges each swap also scrolls by one row.
class FileListReorder : public QObject {
    Q_OBJECT
public:
    explicit FileListReorder(ListView* list);

signals:
    // The button was released after at least one swap.
    void reordered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag(const QPoint& at);
    void dragTo(const QPoint& at);
    void endDrag();
    void scrollNear(int hovered, int y);

    ListView* m_list;
    QCursor m_dragCursor;
    bool dragging = false;
    bool m_swapped = false;
    // Kept after the release: pressing on empty space drags this row again.
    QPersistentModelIndex draggedRow;
};
