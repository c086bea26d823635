#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QThreadPool>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>

// Checks typed passwords away from the GUI thread, which the hash would hold for a noticeable
// time, and slows guessing down: after three wrong passwords in a row the next try waits 1 s,
// and each further wrong one doubles that, up to 30 s. The right password starts the count
// again. The count lives in memory only, for as long as this object does.
class PasswordChecks : public QObject {
    Q_OBJECT
public:
    static constexpr int kFreeTries = 3;
    static constexpr std::chrono::seconds kLongestWait{30};

    explicit PasswordChecks(std::shared_ptr<const Clock> clock = std::make_shared<SteadyClock>());
    // Waits for the checks still running; their answers are dropped.
    ~PasswordChecks() override;

    // Checks `typed` against `stored` (a hash, or empty when no password is set), counts the
    // result, and then calls `answer` with it on this object's thread unless `receiver` is gone.
    // A check that failed answers false with the failure, and counts nothing.
    using Answer = std::function<void(bool matches, std::exception_ptr failure)>;
    void check(const QString& stored, const QString& typed, const QObject* receiver, Answer answer);

    // How long the next try must wait; zero when it may be made now.
    std::chrono::milliseconds waitBeforeNextTry() const;

private:
    void count(bool matches);

    std::shared_ptr<const Clock> m_clock;
    int m_wrongInARow = 0;
    Clock::TimePoint m_nextTry{};
    QThreadPool m_workers;
};
