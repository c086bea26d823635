#pragma once

#include "playback/MediaPlayer.h"
#include "playback/MpvCaption.h"
#include "playback/MpvCorePair.h"
#include "playback/MpvPictureClock.h"
#include "playback/PictureStandIns.h"

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

class MpvVideoWindow;
class QTemporaryFile;
class TransportBar;
struct mpv_event;

// The media player on libmpv, two cores per widget: one plays the current item, the other opens
// the item given as prepared meanwhile and stops on its first frame, so that the switch to it
// shows that frame at once. Play states follow the events of the current item only; a picture is timed by the widget itself and then ends like a video: a
// still one for the picture duration, an animated one looped for as long and played through
// once at least. The headless output plays with the same states and timing but shows and sounds
// nothing and needs no display, for tests and benchmarks.
class MpvPlayer : public MediaPlayer {
    Q_OBJECT
public:
    using Output = MpvCore::Output;
    using Decoding = MpvCore::Decoding;

    explicit MpvPlayer(QWidget* parent = nullptr, Output output = Output::Display,
                       Decoding decoding = Decoding::Hardware);
    ~MpvPlayer() override;

    void setURL(const QString& path) override;
    QString URL() const override { return m_url; }
    void closeMedia() override;
    // Opens `path` in the spare core once the current item plays; a stand-in is made ahead.
    void prepare(const QString& path) override;

    void play() override;
    void pause() override;
    void stop() override;
    double currentPosition() const override;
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
    void setWindowlessVideo(bool windowless) override { m_windowlessVideo = windowless; }

    double pictureDuration() const override { return m_pictureDuration; }
    void setPictureDuration(double seconds) override;

    QString failureReason() const override { return m_failure; }

    // How long a switch to an item made ready ahead blends the two, picture and sound; zero
    // cuts from one to the other.
    void setCrossfade(std::chrono::milliseconds length) { m_crossfade = length; }
    // The item given as prepared waits on its first frame, so that a switch to it is immediate.
    bool preparedIsReady() const { return m_prepared.firstFrameReady; }

    // The decoders the cores may use ("auto-safe": a device's where one works; "no": software),
    // and the one the current item is decoded on ("no" or empty in software), for a log.
    QString hardwareDecodingAsked() const { return core().text("hwdec"); }
    QString hardwareDecoderInUse() const { return core().text("hwdec-current"); }

    void showCaption(const QString& text, int milliseconds) override {
        m_caption.show(text, milliseconds);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Event;
    // The item opened ahead in the spare core.
    struct Prepared {
        QString path;
        int64_t entry = -1; // in the spare core; -1 while it is not opened
        int64_t startedEntry = -1;
        bool firstFrameReady = false;
        bool failed = false;
    };

    MpvCore& core() { return m_cores.current(); }
    const MpvCore& core() const { return m_cores.current(); }
    void startPreparing();
    bool crossfading() const { return m_fadeSteps.isActive(); }
    void beginCrossfade();
    void stepCrossfade();
    // Stops the item faded out and gives both cores the player's volume again.
    void finishCrossfade();
    void dropPrepared();
    // Makes the spare core the current one when it holds the URL; false when it does not.
    bool switchToPrepared();
    void open();
    void loadWhenDrawable(const QString& file);
    void standInReady(const QString& path, const QString& standIn, const QString& failure);
    void load();
    void renderSetUp();
    void failLater(const QString& reason);
    void holdThenStop();
    // Ends the hold on the last frame of the item before.
    void showCoreFrames();
    void forgetItem();
    void drainEvents();
    static Event copyOf(const mpv_event& raw);
    void handle(const Event& event);
    void handlePrepared(const Event& event);
    // The current item has shown its first frame, or a seek has been done.
    void restarted();
    void itemStarted();
    static bool showsOrSounds(const MpvCore& core);
    void failWithoutFrame();
    // Loads the first frame of an animation that the decoder cannot play, in its place; false
    // when the item is none such.
    bool showFirstFrameInstead();
    void itemEnded(const Event& end);
    void reachEnd();
    bool currentIsPicture() const;
    bool currentIsAnimatedPicture() const;
    double pictureSeconds() const;
    void setState(int state);

    MpvCorePair m_cores;
    MpvVideoWindow* m_video = nullptr; // none when headless
    TransportBar* m_bar = nullptr;
    MpvPictureClock m_picture;
    MpvCaption m_caption{m_cores, *this};
    Prepared m_prepared;
    PictureStandIns m_standIns;
    std::atomic<bool> m_drainQueued{false};
    std::chrono::milliseconds m_crossfade{0};
    QTimer m_fadeSteps;
    QElapsedTimer m_fadeClock;

    QString m_url;
    QString m_loaded; // what the core opens for the URL: the file itself or its stand-in
    QString m_failure;
    quint64 m_item = 0;        // counts openings, stops and closes; outdated work checks it
    bool m_waitsForGl = false; // the URL is loaded once video can be drawn
    bool m_waitsForStandIn = false;
    int64_t m_entry = -1; // playlist entry of the current item; -1 when there is none
    int64_t m_startedEntry = -1;
    bool m_started = false;                       // the current item has shown its first frame
    bool m_isPicture = false;                     // timed by m_picture, still or animated
    double m_animationSeconds = 0;                // one run of an animated picture
    std::unique_ptr<QTemporaryFile> m_firstFrame; // shown in place of the current item
    double m_duration = 0;
    std::optional<double> m_seekTarget; // reported as the position until the seek is done

    int m_state = PlayStateUndefined;
    int m_volume = 50;
    bool m_mute = false;
    QString m_uiMode = QStringLiteral("full");
    bool m_stretchToFit = true;
    bool m_windowlessVideo = false;
    double m_pictureDuration = kDefaultPictureSeconds;
};
