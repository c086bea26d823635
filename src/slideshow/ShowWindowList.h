#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ShowWindowLink;

// Every player window the shows have made, the one list the program keeps of them.
class ShowWindowList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Deletes the windows still there: they use the show's services and options, which go
    // with their owner.
    ~ShowWindowList() override;

    void add(ShowWindowLink* window);
    // The windows that are still loaded, oldest first.
    QList<ShowWindowLink*> loaded() const;

signals:
    // A window was added or has gone.
    void changed();

private:
    QList<QPointer<ShowWindowLink>> m_windows;
};
