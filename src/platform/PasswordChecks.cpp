/*
 * Each check runs on the pool. Its result is posted back by a queued call to this object's thread,
 * where count updates the back-off and the answer is called if its receiver still exists. check
 * does not enforce the wait itself: callers must ask waitBeforeNextTry first.
 */
#include "platform/PasswordChecks.h"

#include "platform/PasswordHash.h"

#include <QPointer>
#include <algorithm>

PasswordChecks::PasswordChecks(std::shared_ptr<const Clock> clock) : m_clock(std::move(clock)) {}

PasswordChecks::~PasswordChecks() {
    // A check still running posts its answer to this object, which drops it as it goes.
    m_workers.waitForDone();
}

void PasswordChecks::check(const QString& stored, const QString& typed, const QObject* receiver,
                           Answer answer) {
    // Everything is captured by value, and the QPointer becomes null if the receiver is deleted
    // before the answer arrives.
    m_workers.start([this, stored, typed, guard = QPointer<const QObject>(receiver),
                     answer = std::move(answer)] {
        bool matches = false;
        std::exception_ptr failure;
        try {
            matches = password::matches(stored, typed);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queuing onto this object means count and the answer both run on its thread, so
        // m_wrongInARow is only touched there.
        QMetaObject::invokeMethod(
            this,
            [this, matches, failure, guard, answer] {
                if (!failure)
                    count(matches);
                if (guard)
                    answer(matches, failure);
            },
            Qt::QueuedConnection);
    });
}

std::chrono::milliseconds PasswordChecks::waitBeforeNextTry() const {
    // If m_nextTry is 1.2 s ahead this gives 1200 ms, and ceil turns 0.4 ms into 1 ms. A time in
    // the past, such as the default one, gives 0.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::ceil<std::chrono::milliseconds>(m_nextTry - m_clock->now()));
}

void PasswordChecks::count(bool matches) {
    if (matches) {
        m_wrongInARow = 0;
        // A right password clears the wait as well as the count.
        m_nextTry = {};
        return;
    }
    ++m_wrongInARow;
    if (m_wrongInARow < kFreeTries)
        return;
    // 1 s after the third, doubled by each one after it; 2^5 s is already past the longest.
    const int doublings = std::min(m_wrongInARow - kFreeTries, 5);
    m_nextTry = m_clock->now() + std::min(std::chrono::seconds(1 << doublings), kLongestWait);
}
