/*
 * Keeps a JSON status file current. The constructor connects the slideshow's item and running
 * signals and a 10 s timer to write, and writes once. Each write builds the whole object again
 * from the controller's live state and the counters kept here, then replaces the file through
 * replaceFileContents. A per-player flag makes each item count at most once as played, on its
 * first Playing state. The destructor removes the file.
 */
#include "app/ProgramStatus.h"

#include "platform/FileReplacement.h"
#include "playback/MediaPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/ShowOptions.h"
#include "slideshow/SlideshowController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

constexpr int kRefreshMilliseconds = 10000;

// An invalid time, such as one for a player that has no entry, gives an empty string. Valid times
// are written in UTC, ISO format with milliseconds.
QString timeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

} // namespace

ProgramStatus::ProgramStatus(QString path, SlideshowController& slideshow,
                             const ShowOptions& options, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_slideshow(slideshow), m_options(options) {
    connect(&m_slideshow, &SlideshowController::itemGiven, this, &ProgramStatus::itemGiven);
    connect(&m_slideshow, &SlideshowController::showRunningChanged, this,
            &ProgramStatus::showRunningChanged);
    connect(&m_refresh, &QTimer::timeout, this, &ProgramStatus::write);
    m_refresh.start(kRefreshMilliseconds);
    write();
}

ProgramStatus::~ProgramStatus() {
    QFile::remove(m_path);
}

QString ProgramStatus::defaultPath() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/kestrelview";
    QDir().mkpath(folder);
    // Only the owner may read, write or enter the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/status.json");
}

void ProgramStatus::setWaitingForMedia(bool waiting) {
    // Nothing is written when the value has not changed.
    if (waiting == m_waitingForMedia)
        return;
    m_waitingForMedia = waiting;
    write();
}

void ProgramStatus::setLastError(const QString& line) {
    m_lastError = line;
    write();
}

void ProgramStatus::itemGiven(MediaPlayer* player, const QString&) {
    // A new item replaces the player's start time and resets its flag, so that item's first play
    // is counted. UniqueConnection keeps a player that is given many items connected once.
    m_itemStarts.insert(player, QDateTime::currentDateTimeUtc());
    m_itemPlayed.insert(player, false);
    connect(player, &MediaPlayer::PlayStateChange, this, &ProgramStatus::playerStateChanged,
            Qt::UniqueConnection);
    write();
}

void ProgramStatus::playerStateChanged(int newState) {
    const auto* player = qobject_cast<const MediaPlayer*>(sender());
    // A player missing from the hash defaults to true, so it is not counted; this happens after
    // the hashes are cleared when a show ends.
    if (newState != PlayStatePlaying || !player || m_itemPlayed.value(player, true))
        return;
    m_itemPlayed.insert(player, true);
    ++m_itemsPlayed;
    write();
}

void ProgramStatus::showRunningChanged(bool running) {
    if (running) {
        // The mode is captured at start, so the file reports the mode the show runs in even if the
        // options change during the show.
        m_showMode = modeName();
    } else {
        // Once set, this flag stays set, so after the first show "idle" is no longer reported.
        m_showEnded = true;
        // Players gone with their windows may leave their addresses to new ones.
        m_itemStarts.clear();
        m_itemPlayed.clear();
    }
    write();
}

// Playing wins over waiting, then ended, then idle.
QString ProgramStatus::stateName() const {
    if (m_slideshow.isShowRunning())
        return QStringLiteral("playing");
    if (m_waitingForMedia)
        return QStringLiteral("waiting for media");
    return m_showEnded ? QStringLiteral("ended") : QStringLiteral("idle");
}

QString ProgramStatus::modeName() const {
    // The first mode that is on wins; "none" is returned when none is on.
    if (m_options.fullscreenMode())
        return QStringLiteral("fullscreen");
    if (m_options.sizeableMode())
        return QStringLiteral("sizeable");
    if (m_options.severalWindowsMode())
        return QStringLiteral("several windows");
    return QStringLiteral("none");
}

void ProgramStatus::write() {
    QJsonArray windows;
    // Each loaded window reports its player's URL and item start time, which is empty when none is
    // recorded.
    for (const PlayerWindow* window : m_slideshow.loadedWindows()) {
        const MediaPlayer* player = window->player;
        windows.append(QJsonObject{{"current", player->URL()},
                                   {"itemStarted", timeText(m_itemStarts.value(player))}});
    }
    const bool running = m_slideshow.isShowRunning();
    const QJsonObject status{
        {"state", stateName()},
        {"mode", running ? m_showMode : modeName()},
        {"windows", windows},
        {"itemsPlayed", m_itemsPlayed},
        {"lastError", m_lastError},
        {"pid", QCoreApplication::applicationPid()},
        {"version", QStringLiteral(KV_VERSION)},
        {"updated", timeText(QDateTime::currentDateTimeUtc())},
    };
    const std::optional<QString> failure =
        replaceFileContents(m_path, QJsonDocument(status).toJson());
    // Said once: a full or missing runtime folder must not flood the log the file reports.
    if (failure && !m_writeFailed)
        qWarning("Cannot write the status file %s: %s", qPrintable(m_path), qPrintable(*failure));
    // Cleared by a successful write, so a later failure is warned about again.
    m_writeFailed = failure.has_value();
}
