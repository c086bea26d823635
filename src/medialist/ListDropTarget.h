#pragma once

#include <QObject>
#include <QStringList>

class ListView;
class QMimeData;

// Takes drops of local files and folders (text/uri-list) onto a list; any other drag is refused,
// so the pointer shows that it cannot be dropped there.
class ListDropTarget : public QObject {
    Q_OBJECT
public:
    explicit ListDropTarget(ListView* list);

    // The local paths of a drag's data, or nothing when the data is not a list of local files.
    static QStringList localPaths(const QMimeData* data);

signals:
    void dropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
