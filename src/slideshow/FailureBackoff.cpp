/*
 * Counts failed items within one pass of the play list. failed logs each path once per pass and
 * returns zero until the failures reach the list's size. At that point it starts a new pass and
 * returns the next doubling wait. played clears the pass and resets the wait.
 */
#include "slideshow/FailureBackoff.h"

#include <QtDebug>
#include <algorithm>

std::chrono::milliseconds GrowingWait::next() {
    const std::chrono::milliseconds wait = m_next;
    // With the default waits of 1 s and 10 s, successive calls return 1, 2, 4, 8, 10 and then 10
    // s.
    m_next = std::min(m_next * 2, m_waits.longest);
    return wait;
}

FailureBackoff::FailureBackoff(BackoffWaits waits) : m_wait(waits) {}

std::chrono::milliseconds FailureBackoff::failed(const QString& path, const QString& reason,
                                                 qsizetype count) {
    if (!m_loggedInPass.contains(path)) {
        m_loggedInPass.insert(path);
        qWarning().noquote() << QStringLiteral("Cannot play %1: %2").arg(path, reason);
    }
    // A count of 0 counts as 1, so an empty list waits after every failure.
    if (++m_failuresInPass < std::max<qsizetype>(count, 1))
        return std::chrono::milliseconds(0);
    startPass();
    return m_wait.next();
}

void FailureBackoff::played() {
    startPass();
    m_wait.reset();
}

void FailureBackoff::startPass() {
    m_failuresInPass = 0;
    m_loggedInPass.clear();
}
