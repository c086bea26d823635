#include "playback/MpvCaption.h"

#include "playback/MediaPlayer.h"
#include "playback/MpvCorePair.h"

#include <QEvent>
#include <algorithm>
#include <mpv/client.h>

namespace {

// One overlay per core, replaced by every caption.
constexpr const char* kOverlayId = "1";

// In the overlay's lines: 26 of 720 on a large screen, never below kSmallestPixels.
constexpr int kFontSize = 26;
constexpr int kLines = 720;
// The windows of a wall are a few hundred pixels tall: the text must stay readable there.
constexpr int kSmallestPixels = 15;

// Bottom left, a bold white text with a black outline and a soft shadow.
QByteArray Style() {
    return "{\\an1\\fs" + QByteArray::number(kFontSize) +
           "\\b1\\bord2.5\\shad1\\1c&HFFFFFF&\\3c&H000000&}";
}

// A file name is shown as it is: a "\" or "{" in it must not be read as a style tag.
QByteArray AsPlainText(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\u2060"); // a word joiner after it starts no escape
        else if (c == QLatin1Char('{'))
            escaped += QStringLiteral("\\{");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1Char(' ');
        else
            escaped += c;
    }
    return escaped.toUtf8();
}

} // namespace

MpvCaption::MpvCaption(MpvCorePair& cores, MediaPlayer& player) : m_cores(cores), m_player(player) {
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &MpvCaption::hide);
    connect(&player, &MediaPlayer::PlayStateChange, this, &MpvCaption::playStateChanged);
    player.installEventFilter(this);
}

void MpvCaption::show(const QString& text, int milliseconds) {
    m_text = Style() + AsPlainText(text);
    m_shown = true;
    sendOverlay();
    m_hideTimer.setInterval(milliseconds);
    const int state = m_player.playState();
    m_waitsForStart = state != PlayStatePlaying && state != PlayStatePaused;
    if (m_waitsForStart)
        m_hideTimer.stop();
    else
        m_hideTimer.start();
}

bool MpvCaption::eventFilter(QObject* watched, QEvent* event) {
    // A wall tiles its windows after their first item is given.
    if (event->type() == QEvent::Resize && m_shown)
        sendOverlay();
    return QObject::eventFilter(watched, event);
}

void MpvCaption::playStateChanged(int state) {
    switch (state) {
    case PlayStatePlaying:
        if (m_waitsForStart) {
            m_waitsForStart = false;
            m_hideTimer.start();
        }
        break;
    case PlayStateTransitioning: // another item opens
    case PlayStateReady:         // the item failed, or was closed
        hide();
        break;
    default:
        break;
    }
}

void MpvCaption::hide() {
    m_waitsForStart = false;
    m_hideTimer.stop();
    if (m_shown)
        command({"osd-overlay", kOverlayId, "none", ""}, true);
    m_shown = false;
}

void MpvCaption::sendOverlay() {
    // Fewer lines than the display's make each line, and so the text, larger.
    const int pixels = qRound(m_player.height() * m_player.devicePixelRatioF());
    const int lines = std::clamp(pixels * kFontSize / kSmallestPixels, kFontSize, kLines);
    const QByteArray height = QByteArray::number(lines);
    command({"osd-overlay", kOverlayId, "ass-events", m_text.constData(), "0", height.constData()});
}

void MpvCaption::command(std::initializer_list<const char*> arguments, bool toBoth) {
    std::vector<const char*> list(arguments);
    list.push_back(nullptr);
    for (MpvCore& core : m_cores.both()) {
        if (core.isValid() && (toBoth || &core == &m_cores.current()))
            mpv_command(core.handle(), list.data());
    }
}
