#include "medialist/FileListReorder.h"

#include "platform/ListView.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>

// Outside any namespace, as Q_INIT_RESOURCE requires; the resources live in a static library.
static QCursor dragCursor() {
    Q_INIT_RESOURCE(resources);
    return QCursor(QPixmap(QStringLiteral(":/drag.png")), 15, 15);
}

FileListReorder::FileListReorder(ListView* list)
    : QObject(list), m_list(list), m_dragCursor(dragCursor()) {
    list->viewport()->installEventFilter(this);
}

bool FileListReorder::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        startDrag(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseMove:
        if (dragging) {
            dragTo(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true; // the list's own drag selection and auto-scroll would fight the swaps
        }
        break;
    case QEvent::MouseButtonRelease:
        endDrag();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FileListReorder::startDrag(const QPoint& at) {
    dragging = true;
    m_swapped = false;
    // Qt reports a click on release, so the dragged row is taken at the press.
    const int clicked = m_list->hitTest(at);
    if (clicked == 0)
        return;
    m_list->setCursor(m_dragCursor);
    draggedRow = m_list->model()->index(clicked - 1, 0);
}

void FileListReorder::dragTo(const QPoint& at) {
    const int hovered = m_list->hitTest(at);
    if (hovered == 0 || !draggedRow.isValid())
        return;
    const int dragged = draggedRow.row() + 1;
    const QString draggedText = m_list->itemText(dragged);
    const QString hoveredText = m_list->itemText(hovered);
    if (draggedText == hoveredText)
        return;
    m_list->topLevelItem(dragged - 1)->setText(0, hoveredText);
    m_list->topLevelItem(hovered - 1)->setText(0, draggedText);
    // Selecting makes the row current, and the view would scroll a cut row into view: with the
    // scroll below, one swap would scroll by two rows.
    const bool autoScroll = m_list->hasAutoScroll();
    m_list->setAutoScroll(false);
    m_list->selectPosition(hovered);
    m_list->setAutoScroll(autoScroll);
    draggedRow = m_list->model()->index(hovered - 1, 0);
    m_swapped = true;
    scrollNear(hovered, at.y());
}

void FileListReorder::endDrag() {
    dragging = false;
    m_list->setCursor(Qt::ArrowCursor);
    if (m_swapped)
        emit reordered();
    m_swapped = false;
}

// The scroll zones are the rows nearest the list's own top and bottom edges. A swap scrolls by
// one row at most: bringing the next row into view the shortest way scrolls by two where the
// edge cuts a row, and the row under the pointer would skip one.
void FileListReorder::scrollNear(int hovered, int y) {
    const QRect row = m_list->visualItemRect(m_list->topLevelItem(hovered - 1));
    const int zone = row.height();
    int neighbour = 0;
    if (y < zone && hovered >= 2)
        neighbour = hovered - 1;
    else if (y >= m_list->viewport()->height() - zone && hovered + 1 <= m_list->count())
        neighbour = hovered + 1;
    if (neighbour == 0 || m_list->viewport()->rect().contains(
                              m_list->visualItemRect(m_list->topLevelItem(neighbour - 1))))
        return;
    QScrollBar* bar = m_list->verticalScrollBar();
    const int oneRow =
        m_list->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? 1 : row.height();
    bar->setValue(bar->value() + (neighbour < hovered ? -oneRow : oneRow));
}
