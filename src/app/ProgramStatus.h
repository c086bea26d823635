#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class MediaPlayer;
class ShowOptions;
class SlideshowController;

// A small JSON file that tells a watcher outside the program what it is doing: whether a show
// plays or waits for media, in which mode, what each window shows since when, how many items
// have played, the last warning logged. It is replaced whole at every item given, every change
// of state and every 10 s, so a reader never finds half a file and can tell a program that
// hangs from its age; the program removes it when it ends.
class ProgramStatus : public QObject {
    Q_OBJECT
public:
    ProgramStatus(QString path, SlideshowController& slideshow, const ShowOptions& options,
                  QObject* parent = nullptr);
    ~ProgramStatus() override;

    // $XDG_RUNTIME_DIR/kestrelview/status.json, the folder made if need be.
    static QString defaultPath();

    void setWaitingForMedia(bool waiting);
    void setLastError(const QString& line);

private:
    void itemGiven(MediaPlayer* player, const QString& path);
    void playerStateChanged(int newState);
    void showRunningChanged(bool running);
    void write();
    QString stateName() const;
    QString modeName() const;

    QString m_path;
    SlideshowController& m_slideshow;
    const ShowOptions& m_options;
    QTimer m_refresh;
    QHash<const MediaPlayer*, QDateTime> m_itemStarts;
    // Players given an item that has not come to play yet: its play is counted once.
    QHash<const MediaPlayer*, bool> m_itemPlayed;
    qint64 m_itemsPlayed = 0;
    QString m_showMode;
    QString m_lastError;
    bool m_waitingForMedia = false;
    bool m_showEnded = false;
    bool m_writeFailed = false;
};
