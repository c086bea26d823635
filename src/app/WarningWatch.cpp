/*
 * Installs a Qt message handler that reports warnings, critical messages and fatal messages to a
 * callback, then passes every message on to the handler it replaced.
 */
#include "app/WarningWatch.h"

#include <QtGlobal>

namespace {

// Qt calls a plain function, which finds the watch here.
std::function<void(const QString&)> g_heard;
QtMessageHandler g_previous = nullptr;

void watchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Debug and info messages skip the callback but are still logged.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_heard(message);
    g_previous(type, context, message);
}

} // namespace

WarningWatch::WarningWatch(std::function<void(const QString& line)> heard) {
    Q_ASSERT(!g_heard);
    g_heard = std::move(heard);
    g_previous = qInstallMessageHandler(watchMessage);
}

WarningWatch::~WarningWatch() {
    // Restoring the handler before emptying g_heard means no message arrives while the callback is
    // empty.
    qInstallMessageHandler(g_previous);
    g_heard = nullptr;
}
