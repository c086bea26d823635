#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Display time of a still picture, which mpv holds without a clock of its own: it advances in
// real time while running, stands while paused, and signals ended when it reaches the duration.
class MpvPictureClock : public QObject {
    Q_OBJECT
public:
    explicit MpvPictureClock(QObject* parent = nullptr);

    void start(double duration);
    void stop();
    void pause();
    void resume();
    void seek(double seconds);
    void setDuration(double seconds);

    double position() const;

signals:
    void ended();

private:
    void schedule();

    QElapsedTimer m_sinceResume;
    QTimer m_end;
    bool m_active = false;
    bool m_running = false;
    double m_positionAtResume = 0;
    double m_duration = 0;
};
