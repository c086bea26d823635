#pragma once

#include "platform/ScreenSaverInhibitor.h"

#include <QObject>
#include <cstdint>

// Through the session's org.freedesktop.ScreenSaver service where the session bus offers one,
// else through the X server's screen-saver extension, which suspends its blanking and power
// saving timers. Both lapse by themselves when the process ends, however it ends: the service
// drops the holds of a name that leaves the bus, and the X server lifts a suspension when the
// client's connection closes.
class SessionScreenSaver : public QObject, public ScreenSaverInhibitor {
    Q_OBJECT
public:
    explicit SessionScreenSaver(QObject* parent = nullptr);
    ~SessionScreenSaver() override;

    void hold() override;
    void release() override;

private:
    enum class Way { Neither, Service, XServer };

    void holdThroughService();
    void releaseCookie(std::uint32_t cookie);
    bool suspendXServer(bool suspend);

    Way m_way = Way::Neither;
    bool m_held = false;
    std::uint32_t m_cookie = 0;
    bool m_cookieKnown = false;
};
