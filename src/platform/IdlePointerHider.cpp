/*
 * Hides the pointer after a rest. The filter sits on the widget and, once it is shown, on its
 * native window. Show, a mouse move or Enter calls wake, which restarts the single-shot timer; its
 * timeout calls hide, and Hide stops the timer.
 */
#include "platform/IdlePointerHider.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

IdlePointerHider::IdlePointerHider(QWidget* window, std::chrono::milliseconds rest)
    : QObject(window), m_window(window) {
    m_rest.setSingleShot(true);
    m_rest.setInterval(rest);
    connect(&m_rest, &QTimer::timeout, this, &IdlePointerHider::hide);
    window->installEventFilter(this);
}

bool IdlePointerHider::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            // The native surface exists once the window is shown; watching it again is harmless.
            if (QWindow* surface = m_window->windowHandle())
                surface->installEventFilter(this);
            wake();
        } else if (event->type() == QEvent::Hide) {
            m_rest.stop();
        }
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        wake();
    }
    return QObject::eventFilter(watched, event);
}

void IdlePointerHider::hide() {
    // Without this guard, a second call would save the blank cursor over the real one.
    if (m_hiding)
        return;
    // Without a cursor of its own, wake unsets it so the window inherits again rather than pinning
    // a copy.
    m_hadCursor = m_window->testAttribute(Qt::WA_SetCursor);
    m_cursor = m_window->cursor();
    m_window->setCursor(Qt::BlankCursor);
    m_hiding = true;
}

void IdlePointerHider::wake() {
    if (m_hiding) {
        m_hiding = false;
        if (m_hadCursor)
            m_window->setCursor(m_cursor);
        else
            m_window->unsetCursor();
    }
    m_rest.start();
}
