/*
 * Runs dbus-daemon in the foreground and takes the bus address it prints. Both programEnvironment
 * and the test's named connection use that address.
 */
#include "PrivateSessionBus.h"

#include <QTest>

namespace {

// One fixed name, so connectToBus hands back the same connection on every call.
const QString kConnection = QStringLiteral("private session");

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    // If nothing is printed within 30 s, the address stays empty and started() is false.
    if (QTest::qWaitFor([&] { return m_daemon.canReadLine(); }, 30000))
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus() {
    // Drops the test's connection before the daemon is killed.
    QDBusConnection::disconnectFromBus(kConnection);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

QProcessEnvironment PrivateSessionBus::programEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_address);
    return environment;
}

QDBusConnection PrivateSessionBus::connection() const {
    return QDBusConnection::connectToBus(m_address, kConnection);
}
