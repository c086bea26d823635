#include "slideshow/RandomPicks.h"

#include <chrono>
#include <cmath>

RandomSource::RandomSource(Clock clock) : m_clock(std::move(clock)) {
    std::random_device entropy;
    std::seed_seq seeds{entropy(), entropy(), entropy(), entropy()};
    m_engine.seed(seeds);
}

RandomSource::RandomSource(Clock clock, std::uint64_t seed)
    : m_engine(seed), m_clock(std::move(clock)) {}

std::uint64_t RandomSource::ClockTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
}

void RandomSource::reseed() {
    // Two outputs carry the current state into the new seed, next to the clock.
    const std::uint64_t mixed[] = {m_engine(), m_engine(), m_clock()};
    std::seed_seq seeds{
        static_cast<std::uint32_t>(mixed[0]), static_cast<std::uint32_t>(mixed[0] >> 32),
        static_cast<std::uint32_t>(mixed[1]), static_cast<std::uint32_t>(mixed[1] >> 32),
        static_cast<std::uint32_t>(mixed[2]), static_cast<std::uint32_t>(mixed[2] >> 32)};
    m_engine.seed(seeds);
}

double RandomSource::draw() {
    // The top 53 bits fill a double's mantissa exactly, so the result never rounds up to 1.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

double GetRandomNumber(RandomSource& source, std::int32_t n) {
    source.reseed();
    return std::floor(source.draw() * n) + 1;
}

double GetRandomStartPoint(RandomSource& source, double duration) {
    return source.draw() * duration + 1;
}
