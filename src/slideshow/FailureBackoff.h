#pragma once

#include <QSet>
#include <QString>
#include <chrono>

// How long a show waits after a pass of its play list in which nothing could be played: `first`
// after the first such pass, twice as long after each further one, at most `longest`.
struct BackoffWaits {
    std::chrono::milliseconds first{std::chrono::seconds(1)};
    std::chrono::milliseconds longest{std::chrono::seconds(10)};
};

// The waits one after another: `first`, then twice as long each time, at most `longest`.
class GrowingWait {
public:
    explicit GrowingWait(BackoffWaits waits) : m_waits(waits), m_next(waits.first) {}

    std::chrono::milliseconds next();
    // The next wait is the first again.
    void reset() { m_next = m_waits.first; }

private:
    BackoffWaits m_waits;
    std::chrono::milliseconds m_next;
};

// Keeps a looping show in which nothing can be played (a pulled USB stick, a folder of broken
// files) from retrying without pause: once a whole pass of the play list has failed, the show
// waits before the next pass, longer after each further failed pass. Each failing path is
// logged once per pass, with the player's reason.
class FailureBackoff {
public:
    explicit FailureBackoff(BackoffWaits waits);

    // An item of a play list of `count` items could not be played. Returns how long to wait
    // before the next item: zero until a whole pass has failed.
    std::chrono::milliseconds failed(const QString& path, const QString& reason, qsizetype count);

    // An item plays: the next failure starts a new pass, and the first wait is short again.
    void played();

private:
    void startPass();

    GrowingWait m_wait;
    qsizetype m_failuresInPass = 0;
    QSet<QString> m_loggedInPass;
};
