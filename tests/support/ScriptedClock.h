#pragma once

#include "platform/Clock.h"

// Stands still until the test moves it on.
class ScriptedClock : public Clock {
public:
    TimePoint now() const override { return m_now; }
    void advance(std::chrono::milliseconds by) { m_now += by; }

private:
    TimePoint m_now{};
};
