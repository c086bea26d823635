#include "slideshow/FailureBackoff.h"

#include <QtDebug>
#include <algorithm>

FailureBackoff::FailureBackoff(BackoffWaits waits) : m_waits(waits), m_nextWait(waits.first) {}

std::chrono::milliseconds FailureBackoff::failed(const QString& path, const QString& reason,
                                                 qsizetype count) {
    if (!m_loggedInPass.contains(path)) {
        m_loggedInPass.insert(path);
        qWarning().noquote() << QStringLiteral("Cannot play %1: %2").arg(path, reason);
    }
    if (++m_failuresInPass < std::max<qsizetype>(count, 1))
        return std::chrono::milliseconds(0);
    startPass();
    const std::chrono::milliseconds wait = m_nextWait;
    m_nextWait = std::min(m_nextWait * 2, m_waits.longest);
    return wait;
}

void FailureBackoff::played() {
    startPass();
    m_nextWait = m_waits.first;
}

void FailureBackoff::startPass() {
    m_failuresInPass = 0;
    m_loggedInPass.clear();
}
