#include "playback/MpvPlayer.h"

#include "playback/MpvVideoWindow.h"
#include "playback/TransportBar.h"
#include "playback/WebpFirstFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mpv/client.h>
#include <sys/stat.h>

namespace {

// How long a stopped or closed item stays on screen, paused, waiting for the next one.
constexpr int kHoldMilliseconds = 1000;

// How often the sound of a crossfade is turned.
constexpr int kFadeStepMilliseconds = 20;

// How long an item plays before the next one is opened beside it.
constexpr int kPrepareAfterStartMilliseconds = 250;

// One item is one file. The core would open a folder as a list of its own, wait for ever on a
// pipe without a writer, and read a device such as /dev/zero without end: none of them is an
// item that ends as a show expects.
QString whyNotAFile(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a regular file");
    return {};
}

} // namespace

// A copy of the fields of one core event that the player reads.
struct MpvPlayer::Event {
    mpv_event_id id;
    int64_t entry; // playlist entry of a file event
    mpv_end_file_reason reason;
    int error;       // of an end of file that failed
    uint64_t watch;  // of a property change
    bool endReached; // eof-reached is true
};

MpvPlayer::MpvPlayer(QWidget* parent, Output output, Decoding decoding)
    : MediaPlayer(parent), m_cores(output, decoding) {
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (output == Output::Display) {
        m_video = new MpvVideoWindow(
            {m_cores.both()[0].handle(), m_cores.both()[1].handle()});
        connect(m_video, &MpvVideoWindow::renderSetUp, this, &MpvPlayer::renderSetUp);
        // The container owns the window.
        QWidget* container = QWidget::createWindowContainer(m_video, this);
        container->setObjectName(QStringLiteral("video"));
        layout->addWidget(container, 1);
    } else {
        layout->addStretch(1);
    }
    m_bar = new TransportBar(*this, this);
    layout->addWidget(m_bar);

    connect(&m_picture, &MpvPictureClock::ended, this, &MpvPlayer::reachEnd);
    m_fadeSteps.setInterval(kFadeStepMilliseconds);
    m_fadeSteps.setTimerType(Qt::PreciseTimer);
    connect(&m_fadeSteps, &QTimer::timeout, this, &MpvPlayer::stepCrossfade);
    connect(&m_standIns, &PictureStandIns::ready, this, &MpvPlayer::standInReady);
    // Each core takes a moment to end; ended one after the other, a wall of players would keep
    // the program from exiting for many seconds.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            for (MpvCore& core : m_cores.both())
                core.beginQuit();
        });
    for (MpvCore& core : m_cores.both()) {
        core.setWakeup([this] {
            // Runs on one of mpv's threads; one queued drain at a time is enough.
            if (!m_drainQueued.exchange(true))
                QMetaObject::invokeMethod(this, &MpvPlayer::drainEvents, Qt::QueuedConnection);
        });
    }
}

MpvPlayer::~MpvPlayer() {
    // Callbacks off, render thread stopped with its render contexts freed, then the cores go
    // (m_cores is destroyed after this body).
    for (MpvCore& core : m_cores.both())
        core.setWakeup({});
    delete m_bar;
    delete m_video;
}

void MpvPlayer::setURL(const QString& path) {
    m_url = path;
    finishCrossfade();
    if (switchToPrepared())
        return;
    dropPrepared();
    open();
}

void MpvPlayer::prepare(const QString& path) {
    m_standIns.prepare(path);
    if (path == m_prepared.path)
        return;
    dropPrepared();
    // A picture with a stand-in is made ready by the stand-in's decoding alone.
    if (PictureStandIns::needsStandIn(path) || !whyNotAFile(path).isEmpty())
        return;
    m_prepared.path = path;
    // Once the current item plays, so that both do not compete for its first frame.
    if (m_started)
        startPreparing();
}

void MpvPlayer::startPreparing() {
    // The spare core is busy fading out the item before.
    if (m_prepared.path.isEmpty() || m_prepared.entry >= 0 || m_prepared.failed || crossfading())
        return;
    if (m_video && m_video->awaitsRender())
        return;
    MpvCore& spare = m_cores.spare();
    // Opened paused, it stops on its first frame.
    spare.setFlag("pause", true);
    m_prepared.entry = spare.loadFile(m_prepared.path);
    m_prepared.failed = m_prepared.entry < 0;
}

void MpvPlayer::dropPrepared() {
    if (m_prepared.entry >= 0)
        m_cores.spare().stop();
    m_prepared = Prepared();
}

bool MpvPlayer::switchToPrepared() {
    if (m_prepared.path != m_url || m_prepared.entry < 0 || m_prepared.failed ||
        !whyNotAFile(m_url).isEmpty())
        return false;
    const Prepared next = std::exchange(m_prepared, Prepared());
    forgetItem();
    m_duration = 0;
    m_failure.clear();
    const bool fade = m_video && m_crossfade.count() > 0 && next.firstFrameReady;
    // Faded out, the item before plays on under the new one.
    if (!fade)
        core().setFlag("pause", true);
    m_cores.swap();
    if (fade) {
        beginCrossfade();
    } else if (m_video) {
        // Its first frame, when there, is drawn at once; else the screen keeps the last frame
        // of the item before until the new one's comes.
        m_video->showCore(m_cores.currentIndex(), next.firstFrameReady);
    }
    core().setFlag("pause", false);
    m_loaded = m_url;
    m_entry = next.entry;
    m_startedEntry = next.startedEntry;
    const quint64 item = m_item;
    // The item before goes with what it holds in memory, once the new one is on its way; the
    // core then waits for the item after.
    QTimer::singleShot(0, this, [this] {
        if (m_prepared.entry < 0 && !crossfading())
            m_cores.spare().stop();
    });
    if (next.firstFrameReady) {
        // Started on the next turn of the event loop, as a load's start comes.
        QTimer::singleShot(0, this, [this, item] {
            if (item == m_item)
                restarted();
        });
    }
    setState(PlayStateTransitioning);
    return true;
}

void MpvPlayer::beginCrossfade() {
    core().setNumber("volume", 0);
    m_video->crossfadeTo(m_cores.currentIndex(), m_crossfade);
    m_fadeClock.start();
    m_fadeSteps.start();
}

void MpvPlayer::stepCrossfade() {
    const double share = double(m_fadeClock.elapsed()) / double(m_crossfade.count());
    if (share >= 1) {
        finishCrossfade();
        return;
    }
    m_cores.spare().setNumber("volume", m_volume * (1 - share));
    core().setNumber("volume", m_volume * share);
}

void MpvPlayer::finishCrossfade() {
    if (!crossfading())
        return;
    m_fadeSteps.stop();
    m_video->endCrossfade();
    m_cores.spare().stop();
    for (MpvCore& each : m_cores.both())
        each.setNumber("volume", m_volume);
    if (m_started)
        startPreparing();
}

void MpvPlayer::open() {
    forgetItem();
    m_duration = 0;
    m_failure.clear();
    if (const QString reason = whyNotAFile(m_url); !reason.isEmpty()) {
        // Nothing of the old item may go on under the new one.
        holdThenStop();
        failLater(reason);
    } else if (PictureStandIns::needsStandIn(m_url)) {
        // The item before stays, still and silent, until the picture is decoded.
        core().setFlag("pause", true);
        m_waitsForStandIn = true;
        m_standIns.request(m_url);
    } else {
        loadWhenDrawable(m_url);
    }
    setState(PlayStateTransitioning);
}

void MpvPlayer::loadWhenDrawable(const QString& file) {
    m_loaded = file;
    if (m_video && m_video->awaitsRender())
        m_waitsForGl = true;
    else
        load();
}

void MpvPlayer::standInReady(const QString& path, const QString& standIn, const QString& failure) {
    if (!m_waitsForStandIn || path != m_url)
        return;
    m_waitsForStandIn = false;
    if (!standIn.isEmpty()) {
        loadWhenDrawable(standIn);
        return;
    }
    holdThenStop();
    m_failure = failure;
    setState(PlayStateReady);
}

void MpvPlayer::load() {
    if (m_video)
        m_video->holdLastFrame(true);
    // A paused core would open the new item paused.
    core().setFlag("pause", false);
    m_entry = core().loadFile(m_loaded);
    if (m_entry < 0)
        failLater(QStringLiteral("the player refused to load it"));
}

void MpvPlayer::renderSetUp() {
    if (m_waitsForGl) {
        m_waitsForGl = false;
        load();
    }
}

void MpvPlayer::failLater(const QString& reason) {
    // Reported on the next turn of the event loop, as a failure of the core would be.
    const quint64 item = m_item;
    QTimer::singleShot(0, this, [this, item, reason] {
        if (item != m_item)
            return;
        m_failure = reason;
        setState(PlayStateReady);
    });
}

void MpvPlayer::holdThenStop() {
    // The next item usually follows at once: until then the last frame stays and nothing
    // sounds, and the outputs stay open for it. Stopped for real only if none comes.
    core().setFlag("pause", true);
    const quint64 item = m_item;
    QTimer::singleShot(kHoldMilliseconds, this, [this, item] {
        if (item != m_item)
            return;
        core().stop();
        showCoreFrames();
    });
}

void MpvPlayer::forgetItem() {
    if (m_started)
        core().unwatch(m_item);
    ++m_item;
    m_waitsForGl = false;
    m_waitsForStandIn = false;
    m_entry = -1;
    m_started = false;
    m_isPicture = false;
    m_animationSeconds = 0;
    m_firstFrame.reset();
    m_seekTarget.reset();
    m_picture.stop();
}

void MpvPlayer::closeMedia() {
    finishCrossfade();
    forgetItem();
    holdThenStop();
    m_url.clear();
    m_duration = 0;
    setState(PlayStateReady);
}

void MpvPlayer::play() {
    if (m_state == PlayStatePaused) {
        core().setFlag("pause", false);
        m_picture.resume();
        setState(PlayStatePlaying);
    } else if (m_state == PlayStateStopped && !m_url.isEmpty()) {
        open();
    }
}

void MpvPlayer::pause() {
    if (m_state != PlayStatePlaying)
        return;
    core().setFlag("pause", true);
    m_picture.pause();
    setState(PlayStatePaused);
}

void MpvPlayer::stop() {
    if (m_state != PlayStatePlaying && m_state != PlayStatePaused &&
        m_state != PlayStateTransitioning)
        return;
    finishCrossfade();
    forgetItem();
    holdThenStop();
    setState(PlayStateStopped);
}

double MpvPlayer::currentPosition() const {
    if (!m_started)
        return 0;
    if (m_isPicture)
        return m_picture.position();
    return m_seekTarget ? *m_seekTarget : core().number("time-pos", 0);
}

void MpvPlayer::setCurrentPosition(double seconds) {
    if (m_state != PlayStatePlaying && m_state != PlayStatePaused)
        return;
    seconds = std::max(seconds, 0.0);
    if (m_isPicture) {
        m_picture.seek(seconds);
        return;
    }
    m_seekTarget = seconds;
    core().seek(seconds);
}

void MpvPlayer::setVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    for (MpvCore& core : m_cores.both())
        core.setNumber("volume", m_volume);
}

void MpvPlayer::setMute(bool mute) {
    m_mute = mute;
    for (MpvCore& core : m_cores.both())
        core.setFlag("mute", mute);
}

void MpvPlayer::setUiMode(const QString& mode) {
    m_uiMode = mode;
    m_bar->setVisible(mode.compare(QLatin1String("full"), Qt::CaseInsensitive) == 0);
}

void MpvPlayer::setStretchToFit(bool stretch) {
    m_stretchToFit = stretch;
    // Not stretched: the video's own size, smaller only when the widget is.
    for (MpvCore& core : m_cores.both())
        core.setText("video-unscaled", stretch ? "no" : "downscale-big");
}

void MpvPlayer::setPictureDuration(double seconds) {
    m_pictureDuration = seconds;
    if (m_isPicture) {
        m_duration = pictureSeconds();
        m_picture.setDuration(m_duration);
    }
}

double MpvPlayer::pictureSeconds() const {
    return std::max(m_pictureDuration, m_animationSeconds);
}

void MpvPlayer::drainEvents() {
    m_drainQueued = false;
    for (MpvCore& source : m_cores.both()) {
        while (source.isValid()) {
            const mpv_event* raw = mpv_wait_event(source.handle(), 0);
            if (raw->event_id == MPV_EVENT_NONE)
                break;
            // A handler may run a nested event loop that reads further events, which
            // invalidates raw: keep only a copy. It may switch the cores' roles, too.
            const Event event = copyOf(*raw);
            if (&source == &core())
                handle(event);
            else
                handlePrepared(event);
        }
    }
}

MpvPlayer::Event MpvPlayer::copyOf(const mpv_event& raw) {
    Event event{raw.event_id, -1, MPV_END_FILE_REASON_EOF, 0, raw.reply_userdata, false};
    if (raw.event_id == MPV_EVENT_START_FILE)
        event.entry = static_cast<const mpv_event_start_file*>(raw.data)->playlist_entry_id;
    if (raw.event_id == MPV_EVENT_END_FILE) {
        const auto* end = static_cast<const mpv_event_end_file*>(raw.data);
        event.entry = end->playlist_entry_id;
        event.reason = end->reason;
        event.error = end->error;
    }
    if (raw.event_id == MPV_EVENT_PROPERTY_CHANGE) {
        const auto* change = static_cast<const mpv_event_property*>(raw.data);
        event.endReached = change->format == MPV_FORMAT_FLAG &&
                           qstrcmp(change->name, "eof-reached") == 0 &&
                           *static_cast<const int*>(change->data) != 0;
    }
    return event;
}

void MpvPlayer::handlePrepared(const Event& event) {
    switch (event.id) {
    case MPV_EVENT_START_FILE:
        m_prepared.startedEntry = event.entry;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_prepared.entry < 0 || m_prepared.startedEntry != m_prepared.entry ||
            m_prepared.firstFrameReady)
            break;
        // One that cannot show it goes the way of any other item when it is due.
        m_prepared.firstFrameReady = showsOrSounds(m_cores.spare());
        m_prepared.failed = !m_prepared.firstFrameReady;
        break;
    case MPV_EVENT_END_FILE:
        if (m_prepared.entry >= 0 && event.entry == m_prepared.entry)
            m_prepared.failed = true;
        break;
    default:
        break;
    }
}

void MpvPlayer::handle(const Event& event) {
    switch (event.id) {
    case MPV_EVENT_START_FILE:
        m_startedEntry = event.entry;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        // Events of an item that has been replaced, stopped or closed are stale.
        if (m_entry >= 0 && m_startedEntry == m_entry)
            restarted();
        break;
    case MPV_EVENT_END_FILE:
        if (m_entry >= 0 && event.entry == m_entry)
            itemEnded(event);
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        // Watched from the current item's start on, so the end is that item's own. A picture
        // ends by its own time, also an animation that reached its end before it was looped.
        if (event.endReached && m_started && event.watch == m_item && !m_isPicture)
            reachEnd();
        break;
    default:
        break;
    }
}

void MpvPlayer::restarted() {
    m_seekTarget.reset();
    // Later restarts follow seeks and change nothing.
    if (m_started)
        return;
    if (showsOrSounds(core()))
        itemStarted();
    else if (!showFirstFrameInstead())
        failWithoutFrame();
}

void MpvPlayer::showCoreFrames() {
    if (m_video)
        m_video->holdLastFrame(false);
}

void MpvPlayer::itemStarted() {
    m_started = true;
    showCoreFrames();
    // With keep-open an end is no event of its own.
    core().watchFlag(m_item, "eof-reached");
    if (currentIsAnimatedPicture()) {
        // Reset by the core when the item ends.
        core().setText("file-local-options/loop-file", "inf");
        m_animationSeconds = core().number("duration", 0);
        m_isPicture = true;
    } else {
        m_isPicture = currentIsPicture();
    }
    if (m_isPicture) {
        m_duration = pictureSeconds();
        m_picture.start(m_duration);
    } else {
        m_duration = core().number("duration", 0);
    }
    setState(PlayStatePlaying);
    // The next item opens once this one runs: its first moments, with the decoder and the
    // outputs set up, are when it is most easily held up.
    const quint64 item = m_item;
    QTimer::singleShot(kPrepareAfterStartMilliseconds, this, [this, item] {
        if (item == m_item)
            startPreparing();
    });
}

bool MpvPlayer::showsOrSounds(const MpvCore& core) {
    // The core starts a file whose every frame failed to decode (a text file named .jpg, a
    // picture too large for the decoder), and then ends it at once.
    return core.has("video-out-params") || core.has("current-tracks/audio");
}

void MpvPlayer::failWithoutFrame() {
    forgetItem();
    // The core holds the failed file at its end; the next item usually follows at once.
    holdThenStop();
    m_failure = QStringLiteral("it has no frame that could be decoded");
    setState(PlayStateReady);
}

bool MpvPlayer::showFirstFrameInstead() {
    // The decoder of Debian 12's FFmpeg reads still WebP only.
    if (m_firstFrame || core().text("current-tracks/video/codec") != QLatin1String("webp"))
        return false;
    QFile file(m_url);
    const QByteArray still = file.open(QIODevice::ReadOnly) ? WebpFirstFrame(file.readAll()) : "";
    if (still.isEmpty())
        return false;
    auto frame = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/kestrelview-XXXXXX.webp");
    if (!frame->open() || frame->write(still) != still.size() || !frame->flush())
        return false;
    qWarning().noquote()
        << QStringLiteral("Cannot animate %1: its first frame is shown instead").arg(m_url);
    m_firstFrame = std::move(frame);
    m_entry = core().loadFile(m_firstFrame->fileName());
    return m_entry >= 0;
}

bool MpvPlayer::currentIsPicture() const {
    // A single frame without sound: mpv would hold it for ever.
    if (core().has("current-tracks/audio") || !core().has("current-tracks/video"))
        return false;
    return core().flag("current-tracks/video/image", false) ||
           core().number("estimated-frame-count", 0) <= 1;
}

bool MpvPlayer::currentIsAnimatedPicture() const {
    // Frames of a picture format, without sound; a still one is an image track (its frame
    // count is no help: the core often does not know it).
    static const QStringList codecs = {QStringLiteral("gif"), QStringLiteral("webp"),
                                       QStringLiteral("apng")};
    return !core().has("current-tracks/audio") &&
           !core().flag("current-tracks/video/image", true) &&
           codecs.contains(core().text("current-tracks/video/codec"));
}

void MpvPlayer::itemEnded(const Event& end) {
    switch (end.reason) {
    case MPV_END_FILE_REASON_EOF:
        reachEnd();
        break;
    case MPV_END_FILE_REASON_ERROR:
        // An item that has played ends like any other, even when the core found fault with it
        // on the way (for example a video output lost with its GL context); only an item that
        // never played has failed to open.
        if (m_started) {
            reachEnd();
            break;
        }
        forgetItem();
        showCoreFrames();
        m_duration = 0;
        m_failure = QString::fromUtf8(mpv_error_string(end.error));
        setState(PlayStateReady);
        break;
    default:
        forgetItem();
        setState(PlayStateStopped);
        break;
    }
}

void MpvPlayer::reachEnd() {
    // The core holds the last frame, or the picture, until the next item replaces it.
    forgetItem();
    const quint64 item = m_item;
    setState(PlayStateMediaEnded);
    // A handler of 8 may already have moved on to another item.
    if (item == m_item && m_state == PlayStateMediaEnded)
        setState(PlayStateStopped);
}

void MpvPlayer::setState(int state) {
    if (state == m_state)
        return;
    m_state = state;
    emit PlayStateChange(state);
}

void MpvPlayer::mousePressEvent(QMouseEvent* event) {
    // Taken here, so that the release that makes the click comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MpvPlayer::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool onBar = m_bar->isVisible() && m_bar->geometry().contains(at);
    if (event->button() == Qt::LeftButton && rect().contains(at) && !onBar)
        emit Click();
}
