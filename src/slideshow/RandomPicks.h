#pragma once

#include <cstdint>
#include <functional>
#include <random>

// Uniform draws in [0, 1). The generator is seeded once from the system's entropy source; each
// reseed mixes the clock into its current state instead of restarting it from the clock, so
// draws made one after another within a single tick of the clock stay independent.
class RandomSource {
public:
    using Clock = std::function<std::uint64_t()>;

    explicit RandomSource(Clock clock = ClockTicks);
    // Starts from `seed` instead: with a fixed clock too, the same draws every time.
    RandomSource(Clock clock, std::uint64_t seed);

    void reseed();
    double draw();

    // Nanoseconds of the wall clock, which carry the time of day with its fraction.
    static std::uint64_t ClockTicks();

private:
    std::mt19937_64 m_engine;
    Clock m_clock;
};

// A whole number from 1 to n, as a double; reseeds first.
double GetRandomNumber(RandomSource& source, std::int32_t n);

// Seconds from 1 up to, not including, duration + 1.
double GetRandomStartPoint(RandomSource& source, double duration);
