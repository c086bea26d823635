#include "player/PlayerWindow.h"

#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/IdlePointerHider.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "playback/MediaPlayer.h"
#include "player/OuterPlacement.h"
#include "player/PasswordLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace key_label {
// "FormN.Form_KeyPress": the last letter of "hide".
constexpr int kHideInstruction = 140;
} // namespace key_label

namespace {

constexpr int kEscape = 27;

void setColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont boldArial(int points) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

} // namespace

PlayerWindow::PlayerWindow(AppServices& services, const QString& name, int width, int height,
                           int fontPoints)
    : m_services(services), m_placement(new OuterPlacement(this)), m_setWidth(width),
      m_setHeight(height) {
    // Over the window the pointer is the default arrow, unless something long shows it busy,
    // and out of the picture once it rests.
    new WindowPointer(this);
    new IdlePointerHider(this, std::chrono::seconds(2));
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(boldArial(fontPoints));
    resize(twips::toPixels(width), twips::toPixels(height));

    instructionLabel = new QLabel(
        QStringLiteral("Press ESC To close this window. Type 'hide' to hide this text."), this);
    instructionLabel->setObjectName(QStringLiteral("Label1"));
    instructionLabel->setGeometry(twips::rect(0, 0, 6315, 225));
    instructionLabel->setFont(boldArial(9));
    setColours(instructionLabel, MenuTextBackground(), Qt::white);

    player = services.createPlayer(this);
    player->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    player->setGeometry(twips::rect(0, 225, 8160, 5685));
    connect(player, &MediaPlayer::Click, this, &PlayerWindow::clicked);
    connect(player, &MediaPlayer::PlayStateChange, this, [this](int state) {
        if (state == PlayStateTransitioning)
            player->show();
    });
}

PlayerWindow::~PlayerWindow() {
    // The player goes with the window's children, after the derived window is gone: nothing
    // it reports on its way out may reach a handler.
    player->disconnect(this);
}

int PlayerWindow::twipsWidth() const {
    const int pixels = frameGeometry().width();
    return pixels == twips::toPixels(m_setWidth) ? m_setWidth : twips::fromPixels(pixels);
}

int PlayerWindow::twipsHeight() const {
    const int pixels = frameGeometry().height();
    return pixels == twips::toPixels(m_setHeight) ? m_setHeight : twips::fromPixels(pixels);
}

void PlayerWindow::setTwipsGeometry(int left, int top, int width, int height) {
    m_setWidth = width;
    m_setHeight = height;
    m_placement->place(twips::rect(left, top, width, height));
}

void PlayerWindow::placeCentred(const QRect& area) {
    QRect outer(0, 0, twips::toPixels(m_setWidth), twips::toPixels(m_setHeight));
    outer.moveCenter(area.center());
    m_placement->place(outer);
}

void PlayerWindow::fillMonitor(const QRect& monitor) {
    // On Wayland the show is maximised instead: under load weston showed a fullscreen window's
    // video as black.
    const Qt::WindowState filled =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Qt::WindowMaximized
                                                                             : Qt::WindowFullScreen;
    // Once in that state the window keeps its place and size: a Wayland compositor ends the
    // connection of a client that sets another.
    if (!(windowState() & filled))
        setGeometry(monitor);
    setWindowState((windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)) | filled);
}

void PlayerWindow::setBlackBackground() {
    setColours(this, Qt::black, palette().color(QPalette::WindowText));
}

void PlayerWindow::showInFront() {
    if (!IsWindowShown(this))
        show();
    // An item that starts while a box or the password dialog waits for an answer must not take
    // the keyboard from it, nor cover it.
    if (QApplication::activeModalWidget())
        return;
    raise();
    activateWindow();
}

void PlayerWindow::closePlayer() {
    player->closeMedia();
    // The player keeps a closed item's last frame for the next item; with none to come, the
    // black background shows instead.
    player->hide();
}

void PlayerWindow::fitPlayer(int heightMargin) {
    if (isMinimized())
        return;
    const int width = twips::toPixels(twipsWidth());
    instructionLabel->resize(width, instructionLabel->height());
    player->resize(width, std::max(0, twips::toPixels(twipsHeight() - heightMargin)));
}

void PlayerWindow::unload() {
    m_unloading = true;
    close();
    m_unloading = false;
}

bool PlayerWindow::mayClose() {
    return m_unloading || PasswordAllowsStop(this, m_services);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    emit closing();
    event->accept();
    m_loaded = false;
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    // Only keys that type a character, and ESC, are commands; the rest go their usual way.
    const QString text = event->text();
    const int keyAscii = event->key() == Qt::Key_Escape ? kEscape
                         : text.size() == 1             ? text.front().unicode()
                                                        : 0;
    if (keyAscii == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QChar key(keyAscii);
    if (!HideTyping::isHideLetter(key)) {
        m_typing.reset();
        emit keyTyped(keyAscii);
        // ESC is the window's own; other characters go on as unhandled.
        event->setAccepted(keyAscii == kEscape);
        return;
    }
    if (m_typing.feed(key)) {
        ErrorReport report(m_services.dialogs, objectName() + QStringLiteral(".Form_KeyPress"),
                           this);
        hideInstruction(report, key_label::kHideInstruction);
    }
    event->accept();
}

void PlayerWindow::hideInstruction(ErrorReport& report, int line) {
    report.step(line, [&] {
        if (instructionLabel->width() == 0 || instructionLabel->height() == 0 || isMinimized())
            return;
        QRect area = player->geometry();
        area.setTop(instructionLabel->y());
        area.setHeight(player->height() + instructionLabel->height());
        player->setGeometry(area);
        instructionLabel->resize(0, 0);
    });
}

bool IsWindowShown(const PlayerWindow* window) {
    return window && window->isLoaded() && window->isVisible();
}
