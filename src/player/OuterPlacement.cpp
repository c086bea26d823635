#include "player/OuterPlacement.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace {

// The X window that an event tells about, for the events after which the frame may have
// changed: a property (_NET_FRAME_EXTENTS among them), a new parent, a new geometry. Only the
// event layouts are used, so nothing links libxcb.
xcb_window_t windowOfFrameEvent(const xcb_generic_event_t* event) {
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
    default:
        return XCB_WINDOW_NONE;
    }
}

} // namespace

OuterPlacement::OuterPlacement(QWidget* window) : QObject(window), m_window(window) {}

QMargins OuterPlacement::frame() const {
    const QWindow* handle = m_window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void OuterPlacement::place(const QRect& outer) {
    m_outer = outer;
    m_placedFrame = frame();
    m_window->setGeometry(outer.marginsRemoved(m_placedFrame));
    if (!m_watching) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_watching = true;
    }
}

bool OuterPlacement::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const WId own = m_window->internalWinId();
    if (m_checkQueued || own == 0 || eventType != "xcb_generic_event_t" ||
        windowOfFrameEvent(static_cast<const xcb_generic_event_t*>(message)) != own)
        return false;
    // Qt reads the new frame only once it has handled this event itself.
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &OuterPlacement::placeAgainIfFrameChanged,
                              Qt::QueuedConnection);
    return false;
}

void OuterPlacement::placeAgainIfFrameChanged() {
    m_checkQueued = false;
    if (m_window->windowState() == Qt::WindowNoState && frame() != m_placedFrame)
        place(m_outer);
}
