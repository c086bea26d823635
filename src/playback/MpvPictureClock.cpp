#include "playback/MpvPictureClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

MpvPictureClock::MpvPictureClock(QObject* parent) : QObject(parent) {
    m_end.setSingleShot(true);
    m_end.setTimerType(Qt::PreciseTimer);
    connect(&m_end, &QTimer::timeout, this, [this] {
        // A timer may fire a little early; only the clock decides.
        if (position() >= m_duration) {
            stop();
            emit ended();
        } else {
            schedule();
        }
    });
}

void MpvPictureClock::start(double duration) {
    m_active = true;
    m_duration = duration;
    m_positionAtResume = 0;
    m_running = false;
    resume();
}

void MpvPictureClock::stop() {
    m_active = false;
    m_running = false;
    m_positionAtResume = 0;
    m_end.stop();
}

void MpvPictureClock::pause() {
    if (!m_running)
        return;
    m_positionAtResume = position();
    m_running = false;
    schedule();
}

void MpvPictureClock::resume() {
    if (!m_active || m_running)
        return;
    m_running = true;
    m_sinceResume.start();
    schedule();
}

void MpvPictureClock::seek(double seconds) {
    m_positionAtResume = std::max(seconds, 0.0);
    m_sinceResume.start();
    schedule();
}

void MpvPictureClock::setDuration(double seconds) {
    m_duration = seconds;
    schedule();
}

double MpvPictureClock::position() const {
    const double run = m_running ? m_sinceResume.nsecsElapsed() / 1e9 : 0.0;
    return std::min(m_positionAtResume + run, m_duration);
}

void MpvPictureClock::schedule() {
    const double left = m_duration - position();
    // A paused picture only ends when moved to (or past) its end.
    if (!m_active || (!m_running && left > 0)) {
        m_end.stop();
        return;
    }
    // A timer takes at most about 24 days; a longer picture is looked at again then.
    constexpr double longestWaitSeconds = std::numeric_limits<int>::max() / 1000;
    m_end.start(static_cast<int>(std::ceil(std::clamp(left, 0.0, longestWaitSeconds) * 1000)));
}
