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
    // `paths` in the order dropped; `refused` names the files whose names are not valid UTF-8
    // (no path the program holds can reach them), with those bytes shown as \xFF.
    void dropped(const QStringList& paths, const QStringList& refused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
