/*
 * Implements a media player double whose opening finishes on a queued event-loop step and whose
 * clock moves only when the test calls advance or playToEnd. Each request is appended to calls and
 * each state change to states before PlayStateChange is emitted. The counter m_item grows on every
 * open, stop and close, and each queued step captures its value, so a step belonging to an earlier
 * item is dropped. The end of an item always goes through reachEnd.
 */
#include "ScriptedPlayer.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace {

// Booleans are recorded as "1" or "0", so tests compare plain text such as "mute=1".
QString flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

ScriptedPlayer::ScriptedPlayer(QWidget* parent) : MediaPlayer(parent) {}

// The test looks only at the lowercased text after the last dot, so "/m/A.JPG" and "x.tar.png" are
// pictures and a path with no extension is not.
bool ScriptedPlayer::isPicturePath(const QString& path) {
    static const QSet<QString> extensions = {"bmp", "gif", "ico",  "jpeg", "jpg",
                                             "png", "tif", "tiff", "webp"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

// Strips the four-character "URL=" prefix, so "URL=/m/1.mp4" gives "/m/1.mp4". Paths that were
// later closed stay in the list.
QStringList ScriptedPlayer::urls() const {
    QStringList result;
    for (const QString& call : calls)
        if (call.startsWith(QLatin1String("URL=")))
            result << call.mid(4);
    return result;
}

void ScriptedPlayer::advance(double seconds) {
    if (m_state != PlayStatePlaying)
        return;
    // Capping at the duration means advancing 15 s into a 10 s item lands on 10 and ends it. An
    // item lasting 0 s ends even on advance(0).
    m_position = std::min(m_position + seconds, m_duration);
    if (m_position >= m_duration)
        reachEnd();
}

void ScriptedPlayer::playToEnd() {
    // Advances by exactly the remaining time; advance ignores it unless the item is playing.
    advance(m_duration - m_position);
}

void ScriptedPlayer::setURL(const QString& path) {
    calls << QStringLiteral("URL=") + path;
    m_url = path;
    open();
}

void ScriptedPlayer::open() {
    // The counter is bumped before anything else so that a finishOpening still queued from an
    // earlier open is dropped. If the player is already transitioning, setState reports nothing
    // new for the second path.
    const quint64 item = ++m_item;
    m_position = 0;
    m_duration = 0;
    m_isPicture = false;
    m_failure.clear();
    setState(PlayStateTransitioning);
    // Opening takes an event-loop turn, as with the real player.
    QTimer::singleShot(0, this, [this, item] { finishOpening(item); });
}

void ScriptedPlayer::finishOpening(quint64 item) {
    // The step is also dropped when stop or close left the transitioning state in the meantime. A
    // failure keeps the duration at 0 and reports ready with a reason.
    if (item != m_item || m_state != PlayStateTransitioning)
        return;
    if (failing.contains(m_url)) {
        m_failure = QStringLiteral("scripted to fail");
        setState(PlayStateReady);
        return;
    }
    m_isPicture = isPicturePath(m_url);
    // With durations {"/m/1.mp4": 3}, that path lasts 3 s, "/m/2.mp4" lasts defaultDuration, and
    // "/m/p.png" lasts m_pictureDuration whatever durations holds.
    m_duration = m_isPicture ? m_pictureDuration : durations.value(m_url, defaultDuration);
    setState(PlayStatePlaying);
}

void ScriptedPlayer::reachEnd() {
    const quint64 item = m_item;
    setState(PlayStateMediaEnded);
    // A handler of 8 may already have moved on to another item.
    if (item != m_item || m_state != PlayStateMediaEnded)
        return;
    m_position = 0;
    setState(PlayStateStopped);
}

void ScriptedPlayer::closeMedia() {
    calls << QStringLiteral("close");
    ++m_item;
    m_url.clear();
    m_position = 0;
    m_duration = 0;
    setState(PlayStateReady);
}

void ScriptedPlayer::play() {
    calls << QStringLiteral("play");
    // Resuming from paused keeps the position. A stopped item is opened again, so it passes
    // through transitioning and its duration is looked up afresh. Every other state only records
    // the call.
    if (m_state == PlayStatePaused)
        setState(PlayStatePlaying);
    else if (m_state == PlayStateStopped)
        open();
}

void ScriptedPlayer::pause() {
    calls << QStringLiteral("pause");
    if (m_state == PlayStatePlaying)
        setState(PlayStatePaused);
}

void ScriptedPlayer::stop() {
    calls << QStringLiteral("stop");
    // From any other state the call is only recorded. Bumping the counter cancels a pending
    // finishOpening and a pending end queued by endsByItself.
    if (m_state != PlayStatePlaying && m_state != PlayStatePaused &&
        m_state != PlayStateTransitioning)
        return;
    ++m_item;
    m_position = 0;
    setState(PlayStateStopped);
}

void ScriptedPlayer::setCurrentPosition(double seconds) {
    calls << QStringLiteral("position=") + QString::number(seconds);
    if (m_state != PlayStatePlaying && m_state != PlayStatePaused)
        return;
    // The call is recorded even when it is ignored. Clamping turns -3 into 0, and 25 on a 10 s
    // item into 10, which ends it, even while paused.
    m_position = std::clamp(seconds, 0.0, m_duration);
    if (m_position >= m_duration)
        reachEnd();
}

void ScriptedPlayer::setVolume(int volume) {
    calls << QStringLiteral("volume=") + QString::number(volume);
    // calls keeps the requested number, while the stored volume is clamped: 150 gives 100.
    m_volume = std::clamp(volume, 0, 100);
}

void ScriptedPlayer::setMute(bool mute) {
    calls << QStringLiteral("mute=") + flag(mute);
    m_mute = mute;
}

void ScriptedPlayer::setUiMode(const QString& mode) {
    calls << QStringLiteral("uiMode=") + mode;
    m_uiMode = mode;
}

void ScriptedPlayer::setStretchToFit(bool stretch) {
    calls << QStringLiteral("stretchToFit=") + flag(stretch);
    m_stretchToFit = stretch;
}

void ScriptedPlayer::setWindowlessVideo(bool windowless) {
    calls << QStringLiteral("windowlessVideo=") + flag(windowless);
    m_windowlessVideo = windowless;
}

void ScriptedPlayer::setPictureDuration(double seconds) {
    calls << QStringLiteral("pictureDuration=") + QString::number(seconds);
    m_pictureDuration = seconds;
    // The picture on show takes the new duration too.
    if (m_isPicture && (m_state == PlayStatePlaying || m_state == PlayStatePaused)) {
        m_duration = seconds;
        m_position = std::min(m_position, m_duration);
        // Shortening below the current position ends the picture: at 4 s, setting 3 moves the
        // position to 3 and ends it.
        if (m_position >= m_duration)
            reachEnd();
    }
}

void ScriptedPlayer::setState(int state) {
    // A repeated state is neither recorded nor emitted.
    if (state == m_state)
        return;
    m_state = state;
    states << state;
    if (state == PlayStatePlaying && endsByItself) {
        const quint64 item = m_item;
        // This playToEnd is checked against the counter, so a stop or a new open in between
        // cancels it; a pause in between leaves the item alone, because advance acts only while
        // playing.
        QTimer::singleShot(0, this, [this, item] {
            if (item == m_item)
                playToEnd();
        });
    }
    // Emitted last, so handlers already read the new playState().
    emit PlayStateChange(state);
}

void ScriptedPlayer::showCaption(const QString& text, int milliseconds) {
    calls << QStringLiteral("caption=%1 for %2").arg(text, QString::number(milliseconds));
}
