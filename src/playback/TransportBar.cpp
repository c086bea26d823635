/*
 * Builds the bar's controls in one row and wires them to the MediaPlayer both ways: clicks, a
 * released position slider and a dragged volume slider call the player, while refresh reads the
 * player back into the icons, times and sliders. refresh runs on every PlayStateChange, once at
 * construction, on each show and, only while the bar is shown, on each 250 ms tick of m_tick,
 * which showEvent starts and hideEvent stops. A slider the user is holding is left alone by
 * refresh, so a drag is not pulled back to the player's value.
 */
#include "playback/TransportBar.h"

#include "playback/MediaPlayer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace {

// The position slider counts in these units: an item of 90.5 s gets the range 0 to 90500, and a
// release at 45250 seeks to 45.25 s.
constexpr int kPositionSteps = 1000; // per second, so the slider seeks to the millisecond

QSlider* slider(QWidget* parent, const char* name) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setFocusPolicy(Qt::NoFocus);
    return slider;
}

} // namespace

TransportBar::TransportBar(MediaPlayer& player, QWidget* parent)
    : QWidget(parent), m_player(player), m_play(button("playPause")), m_stop(button("stop")),
      m_elapsed(new QLabel(this)), m_position(slider(this, "position")), m_total(new QLabel(this)),
      m_mute(button("mute")), m_volume(slider(this, "volume")) {
    m_elapsed->setObjectName("elapsed");
    m_total->setObjectName("total");
    setFocusPolicy(Qt::NoFocus);
    // The desktop's own control colours, which the standard icons are drawn for: player windows
    // are black, and the times must not be black on black.
    const QPalette desktop = QApplication::palette();
    // Copies only these five roles from the application palette onto the bar's own palette; the
    // other roles stay as the bar inherits them.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Button,
                                     QPalette::ButtonText, QPalette::Text})
        colours.setColor(role, desktop.color(role));
    setPalette(colours);
    // Without this the bar would not paint its Window colour, and the black player window behind
    // it would show through.
    setAutoFillBackground(true);
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_stop->setToolTip(tr("Stop"));
    m_volume->setRange(0, 100);
    m_volume->setMaximumWidth(100);
    m_volume->setToolTip(tr("Volume"));
    m_mute->setToolTip(tr("Mute"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    for (QWidget* widget : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_stop),
                            static_cast<QWidget*>(m_elapsed)})
        layout->addWidget(widget);
    layout->addWidget(m_position, 1);
    for (QWidget* widget : {static_cast<QWidget*>(m_total), static_cast<QWidget*>(m_mute),
                            static_cast<QWidget*>(m_volume)})
        layout->addWidget(widget);

    connect(m_play, &QToolButton::clicked, this, &TransportBar::togglePlay);
    connect(m_stop, &QToolButton::clicked, this, [this] { m_player.stop(); });
    // Seeks once, on release, rather than on every value change: refresh's own setValue calls
    // change the value too and would otherwise seek the player to where it already is.
    connect(m_position, &QSlider::sliderReleased, this,
            [this] { m_player.setCurrentPosition(double(m_position->value()) / kPositionSteps); });
    connect(m_mute, &QToolButton::clicked, this, [this] { m_player.setMute(!m_player.mute()); });
    // sliderMoved comes from a drag of the handle, not from refresh's setValue, so the volume
    // follows the drag without echoing the player's value back.
    connect(m_volume, &QSlider::sliderMoved, this,
            [this](int value) { m_player.setVolume(value); });
    connect(&m_player, &MediaPlayer::PlayStateChange, this, &TransportBar::refresh);
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, &TransportBar::refresh);
    refresh();
}

QToolButton* TransportBar::button(const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

// Negative times show as 0:00 and fractions are cut, not rounded. For 3725.6 s: total 3725,
// minutes 3725/60%60 = 2, seconds 5, giving "2:05"; past an hour that is padded to "02:05" and
// prefixed with 3725/3600 = 1, giving "1:02:05".
QString TransportBar::formatTime(double seconds) {
    const int total = static_cast<int>(std::floor(std::max(seconds, 0.0)));
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(total / 60 % 60).arg(total % 60, 2, 10, QLatin1Char('0'));
    if (total < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(total / 3600).arg(minutesAndSeconds.rightJustified(5, '0'));
}

void TransportBar::togglePlay() {
    if (m_player.playState() == PlayStatePlaying)
        m_player.pause();
    else
        m_player.play();
}

void TransportBar::refresh() {
    const bool playing = m_player.playState() == PlayStatePlaying;
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_play->setToolTip(playing ? tr("Pause") : tr("Play"));
    m_mute->setIcon(style()->standardIcon(m_player.mute() ? QStyle::SP_MediaVolumeMuted
                                                          : QStyle::SP_MediaVolume));
    if (!m_volume->isSliderDown())
        m_volume->setValue(m_player.volume());

    const double duration = m_player.duration();
    const double position = m_player.currentPosition();
    m_elapsed->setText(formatTime(position));
    m_total->setText(formatTime(duration));
    // A duration of 0, with nothing known to seek in, disables the position slider.
    m_position->setEnabled(duration > 0);
    if (!m_position->isSliderDown()) {
        // The range is set before the value so that the new position is not clamped to the
        // previous item's range.
        m_position->setRange(0, static_cast<int>(duration * kPositionSteps));
        m_position->setValue(static_cast<int>(position * kPositionSteps));
    }
}

void TransportBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_tick.start();
    // Brings the bar up to date at once instead of on the first tick, a quarter second later.
    refresh();
}

void TransportBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_tick.stop();
}
