#include "medialist/ListDropTarget.h"

#include "platform/ListView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

ListDropTarget::ListDropTarget(ListView* list) : QObject(list) {
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    list->viewport()->installEventFilter(this);
}

QStringList ListDropTarget::localPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool ListDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (localPaths(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        // Qt delivers a drop only to the target that took the drag's entry.
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        emit dropped(localPaths(drop->mimeData()));
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
