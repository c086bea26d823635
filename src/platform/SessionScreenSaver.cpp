#include "platform/SessionScreenSaver.h"

#include "platform/ApplicationTitle.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

// The unique name that owns the service now; empty when nobody offers it or there is no bus.
QString currentServiceOwner() {
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return {};
    const QDBusReply<QString> owner = bus->serviceOwner(kService);
    return owner.isValid() ? owner.value() : QString();
}

} // namespace

SessionScreenSaver::SessionScreenSaver(QObject* parent) : QObject(parent) {
    auto* watcher = new QDBusServiceWatcher(kService, QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                serviceOwnerChanged(newOwner);
            });
}

SessionScreenSaver::~SessionScreenSaver() { release(); }

void SessionScreenSaver::hold() {
    if (m_held)
        return;
    m_held = true;
    // Also with a service: the X server blanks by its own timer whatever the service holds.
    m_xServerSuspended = suspendXServer(true);
    m_serviceOwner = currentServiceOwner();
    if (!m_serviceOwner.isEmpty())
        holdThroughService();
}

void SessionScreenSaver::release() {
    if (!m_held)
        return;
    m_held = false;
    if (std::exchange(m_xServerSuspended, false))
        suspendXServer(false);
    if (m_service == ServiceHold::Held)
        releaseCookie(m_cookie);
    m_service = ServiceHold::NotAsked;
}

void SessionScreenSaver::serviceOwnerChanged(const QString& newOwner) {
    // The change that hold() has already seen when it asked the bus.
    if (newOwner == m_serviceOwner)
        return;
    m_serviceOwner = newOwner;
    // The holds went with the name's last owner; a new one has been given none.
    m_service = ServiceHold::NotAsked;
    if (m_held && !newOwner.isEmpty())
        holdThroughService();
}

void SessionScreenSaver::holdThroughService() {
    m_service = ServiceHold::Asked;
    const std::uint64_t request = ++m_requests;
    const QString owner = m_serviceOwner;
    QDBusMessage call = serviceCall(QStringLiteral("Inhibit"));
    call << ApplicationTitle() << QStringLiteral("Playing a slideshow");
    // Not waited for: a service that is slow to answer must not hold up the show.
    auto* reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this,
            [this, request, owner](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const bool current = request == m_requests && m_service == ServiceHold::Asked;
                const QDBusPendingReply<std::uint32_t> cookie = *done;
                if (cookie.isError()) {
                    if (current)
                        m_service = ServiceHold::NotAsked;
                    qWarning("The screen saver could not be held off: %s",
                             qPrintable(cookie.error().message()));
                } else if (current) {
                    m_cookie = cookie.value();
                    m_service = ServiceHold::Held;
                } else if (owner == m_serviceOwner) {
                    // The hold was released (or made again) before the answer came.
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
