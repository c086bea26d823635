#pragma once

#include "platform/ScreenSaverInhibitor.h"

#include <QObject>
#include <QString>
#include <cstdint>

// Through the X server's screen-saver extension whenever the program runs on X, which suspends
// the server's own blanking and power saving timers, and through the session's
// org.freedesktop.ScreenSaver service as well whenever the session bus offers one, also one
// that comes on the bus while the hold lasts (a desktop that starts its service after an
// autostarted show). Both lapse by themselves when the process ends, however it ends: the
// service drops the holds of a name that leaves the bus, and the X server lifts a suspension
// when the client's connection closes.
class SessionScreenSaver : public QObject, public ScreenSaverInhibitor {
    Q_OBJECT
public:
    explicit SessionScreenSaver(QObject* parent = nullptr);
    ~SessionScreenSaver() override;

    void hold() override;
    void release() override;

private:
    // Where the hold with the service stands.
    enum class ServiceHold { NotAsked, Asked, Held };

    void serviceOwnerChanged(const QString& newOwner);
    void holdThroughService();
    void releaseCookie(std::uint32_t cookie);
    bool suspendXServer(bool suspend);

    bool m_held = false;
    bool m_xServerSuspended = false;
    // The bus name that offers the service, as last seen; empty while none does.
    QString m_serviceOwner;
    ServiceHold m_service = ServiceHold::NotAsked;
    std::uint32_t m_cookie = 0;
    // Tells the answer to the latest request from a late answer to an earlier one.
    std::uint64_t m_requests = 0;
};
