/*
 * Starts Xvfb, which writes its display number to stdout, points DISPLAY at that display and
 * starts a window manager there. The server counts as started only once the manager manages the
 * display. The destructor undoes these steps in reverse order and restores the old DISPLAY.
 */
#include "PrivateXServer.h"

#include <QtTest>

// Saves the old DISPLAY before qputenv replaces it.
PrivateXServer::PrivateXServer(QSize size) : m_previousDisplay(qgetenv("DISPLAY")) {
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    // The server picks a free display and writes its number to its output.
    m_server.start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    // If the server writes nothing, m_started stays false and DISPLAY is left as it was.
    if (!QTest::qWaitFor([&] { return m_server.canReadLine(); }, 30000))
        return;
    const QByteArray display = m_server.readLine().trimmed();
    if (display.isEmpty())
        return;
    // A line of "5", for example, becomes DISPLAY=":5".
    qputenv("DISPLAY", ":" + display);
    m_windowManager = std::make_unique<WindowManager>();
    m_started = m_windowManager->started() &&
                QTest::qWaitFor([] { return WindowManager::manages(); }, 20000);
}

PrivateXServer::~PrivateXServer() {
    // The window manager is stopped before its server goes.
    m_windowManager.reset();
    m_server.terminate();
    m_server.waitForFinished();
    qputenv("DISPLAY", m_previousDisplay);
}

bool PrivateXServer::addMonitor(const QString& name, const QRect& area) {
    // The physical size is that of a 96 dots per inch monitor.
    const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                 .arg(area.width())
                                 .arg(area.width() * 254 / 960)
                                 .arg(area.height())
                                 .arg(area.height() * 254 / 960)
                                 .arg(area.x())
                                 .arg(area.y());
    // exchange returns the old value, so the first call gets "screen" and every later call gets
    // "none".
    const QString output = std::exchange(m_hasMonitor, true) ? "none" : "screen";
    // True only when xrandr exits with 0. QProcess::execute returns a negative value when xrandr
    // cannot start or crashes.
    return QProcess::execute(QStringLiteral("xrandr"), {"--setmonitor", name, geometry, output}) ==
           0;
}
