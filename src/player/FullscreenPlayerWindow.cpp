#include "player/FullscreenPlayerWindow.h"

#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/Twips.h"
#include "playback/MediaPlayer.h"
#include "player/LockKeepsOnScreen.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWindow>

namespace load_label {
// "Form2.Form_Load"
constexpr int kIcon = 100;
constexpr int kPointerToCorner = 102;
} // namespace load_label

FullscreenPlayerWindow::FullscreenPlayerWindow(AppServices& services)
    : PlayerWindow(services, QStringLiteral("Form2"), 8160, 6110, 12) {
    setWindowFlag(Qt::FramelessWindowHint);
    // The show stays in front of the program's other windows, the main window included.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Slideshow"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, MenuTextBackground());
    colours.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::HighlightedText));
    setPalette(colours);
    setAutoFillBackground(true);
    new LockKeepsOnScreen(this, services.settings);
    player->installEventFilter(this);
    fillWithPlayer();
    load();
}

void FullscreenPlayerWindow::fillWithPlayer() {
    if (player->geometry() != rect())
        player->setGeometry(rect());
    keepInstructionOverPicture();
}

void FullscreenPlayerWindow::showEvent(QShowEvent* event) {
    PlayerWindow::showEvent(event);
    layInstructionOverPicture();
}

void FullscreenPlayerWindow::layInstructionOverPicture() {
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // Drawn over the picture's own native window, so a native window itself, which makes its
    // sibling the player one too. The pointer goes through both, as through the picture, so
    // that the window's own handling sees its moves and clicks.
    instructionLabel->setAttribute(Qt::WA_NativeWindow);
    for (QWidget* part : {static_cast<QWidget*>(instructionLabel), static_cast<QWidget*>(player)})
        if (QWindow* native = part->windowHandle())
            native->setFlag(Qt::WindowTransparentForInput);
    keepInstructionOverPicture();
}

void FullscreenPlayerWindow::resizeEvent(QResizeEvent* event) {
    fillWithPlayer();
    PlayerWindow::resizeEvent(event);
}

bool FullscreenPlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    // Whoever sizes or places the player, and whatever the instruction line does, the picture
    // keeps the whole window.
    if (watched == player) {
        if (event->type() == QEvent::Show)
            layInstructionOverPicture();
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
            event->type() == QEvent::Move)
            fillWithPlayer();
    }
    return PlayerWindow::eventFilter(watched, event);
}

void FullscreenPlayerWindow::load() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form2.Form_Load"), this);
    report.step(load_label::kIcon, [&] { setWindowIcon(QApplication::windowIcon()); });
    // The screen size in twips, taken as pixels, lies beyond the bottom-right corner, where
    // the pointer then rests out of the picture.
    report.step(load_label::kPointerToCorner,
                [] { QCursor::setPos(twips::screenWidth(), twips::screenHeight()); });
}
