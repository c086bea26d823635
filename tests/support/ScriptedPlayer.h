#pragma once

#include "playback/MediaPlayer.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

// A media player whose clock the test advances. It keeps the states and events of the real
// player: setURL gives 9 and, on the next event-loop turn, 3 (or 10 for a file scripted to
// fail); the clock moves the position only while playing; the end of an item gives 8 then 1.
// Files whose extension names a picture last pictureDuration(); other files last their scripted
// duration. stop() gives 1 and closeMedia() 10 at once (close also forgets the URL); pause()
// acts only while playing; play() resumes a paused item or opens a stopped one again. Nothing
// touches the disk or needs a display.
class ScriptedPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit ScriptedPlayer(QWidget* parent = nullptr);

    // The script.
    QHash<QString, double> durations; // path → seconds; other videos last defaultDuration
    double defaultDuration = 10.0;
    QSet<QString> failing; // paths that cannot be opened
    // An item that starts or resumes playing runs to its end on the next event-loop turn, so a
    // whole show can play without the test driving the clock.
    bool endsByItself = false;

    // What was asked of the player, in order: "URL=path", "close", "play", "pause", "stop",
    // "position=s", "volume=n", "mute=1", "uiMode=full", "stretchToFit=1", "windowlessVideo=0",
    // "pictureDuration=s", "caption=text for ms".
    QStringList calls;
    // Every state that PlayStateChange reported.
    QList<int> states;
    // The paths that prepare() was given, in order.
    QStringList prepared;

    // Moves the clock on; a playing item that reaches its end reports 8 and then 1.
    void advance(double seconds);
    // Moves the clock to the end of the playing item.
    void playToEnd();
    // The paths given to setURL, in order.
    QStringList urls() const;

    void setURL(const QString& path) override;
    QString URL() const override { return m_url; }
    void closeMedia() override;
    void prepare(const QString& path) override { prepared << path; }

    void play() override;
    void pause() override;
    void stop() override;
    double currentPosition() const override { return m_position; }
    void setCurrentPosition(double seconds) override;
    double duration() const override { return m_duration; }
    int playState() const override { return m_state; }

    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;

    QString uiMode() const override { return m_uiMode; }
    void setUiMode(const QString& mode) override;
    bool stretchToFit() const override { return m_stretchToFit; }
    void setStretchToFit(bool stretch) override;
    bool windowlessVideo() const override { return m_windowlessVideo; }
    void setWindowlessVideo(bool windowless) override;

    double pictureDuration() const override { return m_pictureDuration; }
    void setPictureDuration(double seconds) override;

    QString failureReason() const override { return m_failure; }

    void showCaption(const QString& text, int milliseconds) override;

    static bool isPicturePath(const QString& path);

private:
    void open();
    void finishOpening(quint64 item);
    void reachEnd();
    void setState(int state);

    QString m_url;
    QString m_failure;
    quint64 m_item = 0; // counts openings, so that a queued step of an earlier item is dropped
    int m_state = PlayStateUndefined;
    double m_position = 0;
    double m_duration = 0;
    bool m_isPicture = false;
    int m_volume = 50;
    bool m_mute = false;
    QString m_uiMode = QStringLiteral("full");
    bool m_stretchToFit = true;
    bool m_windowlessVideo = false;
    double m_pictureDuration = kDefaultPictureSeconds;
};
