#pragma once

#include "WindowManager.h"

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <memory>

// An X server of the test's own, with one screen of `size` under openbox, for screens the usual
// test display cannot offer (another shape, room for two monitors). Every program the test starts
// while it lives works on it; the display before it is given back when it goes.
class PrivateXServer {
public:
    explicit PrivateXServer(QSize size);
    ~PrivateXServer();

    // Whether the server runs and openbox has taken it over.
    bool started() const { return m_started; }
    // Makes `area` of the screen a RandR monitor named `name`; the first one made is the primary.
    bool addMonitor(const QString& name, const QRect& area);

private:
    QProcess m_server;
    std::unique_ptr<WindowManager> m_windowManager;
    QByteArray m_previousDisplay;
    bool m_started = false;
    bool m_hasMonitor = false;
};
