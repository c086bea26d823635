#include "player/FullscreenPlayerWindow.h"

#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/Twips.h"
#include "playback/MediaPlayer.h"
#include "player/LockKeepsOnScreen.h"

#include <QApplication>
#include <QCursor>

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
    load();
}

bool FullscreenPlayerWindow::eventFilter(QObject* watched, QEvent* event) {
    // The area laid out under the instruction line is a little taller than what is left of the
    // screen: cut at the window's edge, the picture's bottom rows and its middle stay on screen.
    if (watched == player && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const QRect inside = player->geometry().intersected(rect());
        if (!inside.isEmpty() && inside != player->geometry())
            player->setGeometry(inside);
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
