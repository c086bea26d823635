#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A session bus of the test's own (dbus-daemon), for programs the test starts and for the test
// itself, for as long as it lives.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool started() const { return !m_address.isEmpty(); }
    // The program's environment, with this bus as its session bus.
    QProcessEnvironment programEnvironment() const;
    // The test's own connection to the bus.
    QDBusConnection connection() const;

private:
    QProcess m_daemon;
    QString m_address;
};
