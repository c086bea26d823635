#include "playback/MpvCaption.h"

#include "playback/MediaPlayer.h"
#include "playback/MpvCore.h"

#include <mpv/client.h>

namespace {

// One overlay per core, replaced by every caption.
constexpr const char* kOverlayId = "1";

// In the display's units of 720 lines for any window size: bottom left, a bold white text with a
// black outline and a soft shadow.
constexpr const char* kStyle = "{\\an1\\fs26\\b1\\bord2.5\\shad1\\1c&HFFFFFF&\\3c&H000000&}";

// A file name is shown as it is: a "\" or "{" in it must not be read as a style tag.
QByteArray AsPlainText(const QString& text) {
    QByteArray escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += "\\\u2060"; // a word joiner after it, so it starts no escape
        else if (c == QLatin1Char('{'))
            escaped += "\\{";
        else if (c == QLatin1Char('\n'))
            escaped += ' ';
        else
            escaped += QString(c).toUtf8();
    }
    return escaped;
}

} // namespace

MpvCaption::MpvCaption(MpvCore& core, MediaPlayer& player) : m_core(core), m_player(player) {
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &MpvCaption::hide);
    connect(&player, &MediaPlayer::PlayStateChange, this, &MpvCaption::playStateChanged);
}

void MpvCaption::show(const QString& text, int milliseconds) {
    setOverlay("ass-events", QByteArray(kStyle) + AsPlainText(text));
    m_shown = true;
    m_hideTimer.setInterval(milliseconds);
    const int state = m_player.playState();
    m_waitsForStart = state != PlayStatePlaying && state != PlayStatePaused;
    if (m_waitsForStart)
        m_hideTimer.stop();
    else
        m_hideTimer.start();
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
        setOverlay("none", {});
    m_shown = false;
}

void MpvCaption::setOverlay(const char* format, const QByteArray& text) {
    if (!m_core.isValid())
        return;
    const char* command[] = {"osd-overlay", kOverlayId, format, text.constData(), nullptr};
    mpv_command(m_core.handle(), command);
}
