#include "player/LockKeepsOnScreen.h"

#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

LockKeepsOnScreen::LockKeepsOnScreen(PlayerWindow* window, const SettingsStore& settings)
    : QObject(window), m_window(window), m_settings(settings) {
    // Restored once the window manager's news has been taken in, not from inside it; news that
    // comes in a burst (minimised, then no longer exposed) restores once.
    m_restore.setSingleShot(true);
    m_restore.setInterval(0ms);
    connect(&m_restore, &QTimer::timeout, this, &LockKeepsOnScreen::restore);
    connect(window, &PlayerWindow::closing, this, [this] {
        m_closed = true;
        m_restore.stop();
    });
    window->installEventFilter(this);
}

bool LockKeepsOnScreen::eventFilter(QObject* watched, QEvent* event) {
    bool changed = false;
    if (watched == m_window) {
        // The native surface exists once the window is shown; watching it again is harmless.
        if (event->type() == QEvent::Show && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        // The program's own changes of state are not the window manager's.
        changed = event->type() == QEvent::WindowStateChange && event->spontaneous();
    } else if (event->type() == QEvent::Expose) {
        // "Show desktop" only unmaps the window, which Qt tells as a lost exposure. Only a window
        // that was on screen can be hidden: a new one is not exposed yet either.
        const bool exposed = static_cast<QWindow*>(watched)->isExposed();
        changed = m_exposed && !exposed;
        m_exposed = exposed;
    }
    if (changed && putAway() && PasswordLockIsOn(m_settings))
        m_restore.start();
    return QObject::eventFilter(watched, event);
}

bool LockKeepsOnScreen::putAway() const {
    if (m_closed || !m_window->isVisible())
        return false;
    return m_window->isMinimized() || (OnX11() && !m_window->windowHandle()->isExposed());
}

void LockKeepsOnScreen::restore() {
    if (!putAway() || !PasswordLockIsOn(m_settings))
        return;
    const Qt::WindowStates shown = m_window->windowState() & ~Qt::WindowMinimized;
    // Hidden without being minimised ("show desktop"), the window still counts as mapped to Qt,
    // which maps it again only on its way out of the minimised state.
    if (!m_window->isMinimized())
        m_window->setWindowState(shown | Qt::WindowMinimized);
    m_window->setWindowState(shown);
    m_window->raise();
    m_window->activateWindow();
}
