#include "slideshow/FailureBackoff.h"

#include <QtDebug>
#include <algorithm>

using namespace std::chrono_literals;

std::chrono::milliseconds FailureBackoff::failed(const QString& path, const QString& reason,
                                                 qsizetype count) {
    if (!m_loggedInPass.contains(path)) {
        m_loggedInPass.insert(path);
        qWarning().noquote() << QStringLiteral("Cannot play %1: %2").arg(path, reason);
    }
    if (++m_failuresInPass < std::max<qsizetype>(count, 1))
        return 0ms;
    startPass();
    const std::chrono::milliseconds wait = m_nextWait;
    m_nextWait = std::min(m_nextWait * 2, std::chrono::milliseconds(10s));
    return wait;
}

void FailureBackoff::played() {
    startPass();
    m_nextWait = 1s;
}

void FailureBackoff::startPass() {
    m_failuresInPass = 0;
    m_loggedInPass.clear();
}
