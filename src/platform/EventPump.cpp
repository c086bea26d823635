/*
 * Serves pending events at most once every 5 ms. The first call always serves, since the timer
 * starts invalid.
 */
#include "platform/EventPump.h"

#include <QCoreApplication>

namespace {
constexpr qint64 kIntervalMs = 5;
}

void EventPump::serve() {
    if (m_sinceServed.isValid() && m_sinceServed.elapsed() < kIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_sinceServed.start();
}
