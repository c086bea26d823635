#include "platform/SessionScreenSaver.h"

#include "platform/ApplicationTitle.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

bool serviceOffered() {
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kService).value();
}

} // namespace

SessionScreenSaver::SessionScreenSaver(QObject* parent) : QObject(parent) {}

SessionScreenSaver::~SessionScreenSaver() { release(); }

void SessionScreenSaver::hold() {
    if (m_held)
        return;
    m_held = true;
    if (serviceOffered()) {
        m_way = Way::Service;
        holdThroughService();
    } else if (suspendXServer(true)) {
        m_way = Way::XServer;
    } else {
        m_way = Way::Neither;
    }
}

void SessionScreenSaver::release() {
    if (!m_held)
        return;
    m_held = false;
    if (m_way == Way::Service && m_cookieKnown) {
        m_cookieKnown = false;
        releaseCookie(m_cookie);
    } else if (m_way == Way::XServer) {
        suspendXServer(false);
    }
    m_way = Way::Neither;
}

void SessionScreenSaver::holdThroughService() {
    QDBusMessage call = serviceCall(QStringLiteral("Inhibit"));
    call << ApplicationTitle() << QStringLiteral("Playing a slideshow");
    // Not waited for: a service that is slow to answer must not hold up the show.
    auto* reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<std::uint32_t> cookie = *done;
        if (cookie.isError()) {
            qWarning("The screen saver could not be held off: %s",
                     qPrintable(cookie.error().message()));
            return;
        }
        // A hold released (or made again) before the answer came gives its cookie back now.
        if (m_held && m_way == Way::Service && !m_cookieKnown) {
            m_cookie = cookie.value();
            m_cookieKnown = true;
        } else {
            releaseCookie(cookie.value());
        }
    });
}

void SessionScreenSaver::releaseCookie(std::uint32_t cookie) {
    QDBusMessage call = serviceCall(QStringLiteral("UnInhibit"));
    call << cookie;
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

bool SessionScreenSaver::suspendXServer(bool suspend) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    int events = 0;
    int errors = 0;
    int major = 0;
    int minor = 0;
    // Suspending came with version 1.1 of the extension.
    if (!display || !XScreenSaverQueryExtension(display, &events, &errors) ||
        !XScreenSaverQueryVersion(display, &major, &minor) || (major == 1 && minor < 1))
        return false;
    XScreenSaverSuspend(display, suspend ? True : False);
    XFlush(display);
    return true;
}
