/*
 * Gives monotonic time through a virtual now(), so tests can replace SteadyClock, which reads
 * std::chrono::steady_clock.
 */
#pragma once

#include <chrono>

// Monotonic time, which tests script.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};
