/*
 * Deals play list positions from shuffled passes. draw() drops positions past the list's end,
 * starts a pass when none is left, then takes the first position of the pass whose standing is
 * acceptable. follow() renumbers what is left after a play list change. m_last ties the two
 * together, so the item drawn last is avoided at the head of the next pass and stays correct
 * across changes.
 */
#include "slideshow/ShuffledPasses.h"

#include "medialist/PlayListChange.h"
#include "slideshow/RandomPicks.h"

#include <cmath>
#include <numeric>

std::int32_t ShuffledPasses::draw(RandomSource& random, std::int32_t count,
                                  const StandingOf& standing) {
    // A list that shrank without a replacement being followed leaves no position past its end.
    m_left.removeIf([count](std::int32_t position) { return position > count; });
    // The item drawn last counts as at least JustShown, so a new pass passes over it while any
    // Free position remains.
    const StandingOf avoidingLast = [&](std::int32_t position) {
        return position == m_last ? std::max(Standing::JustShown, standing(position))
                                  : standing(position);
    };
    bool fresh = m_left.isEmpty();
    if (fresh)
        startPass(random, count);
    qsizetype next = firstLeft(Standing::Free, avoidingLast);
    // A pass already under way whose rest is all on screen is dropped whole for a new one; a pass
    // just started is not reshuffled.
    if (next < 0 && !fresh) {
        startPass(random, count);
        next = firstLeft(Standing::Free, avoidingLast);
    }
    // Neither pass had a Free position: the first JustShown one is taken, or, when every one is on
    // another window, the head of the pass.
    if (next < 0)
        next = std::max<qsizetype>(0, firstLeft(Standing::JustShown, avoidingLast));
    m_last = m_left.takeAt(next);
    return m_last;
}

void ShuffledPasses::follow(const PlayListChange& change, RandomSource& random) {
    m_last = change.positionNow(m_last);
    if (m_left.isEmpty())
        return;
    QList<std::int32_t> left;
    for (const std::int32_t position : std::as_const(m_left)) {
        // A zero from positionNow drops an item that left the list.
        if (const std::int32_t now = change.positionNow(position))
            left << now;
    }
    for (const std::int32_t arrived : change.arrivals()) {
        const auto at = static_cast<qsizetype>(
            GetRandomNumber(random, static_cast<std::int32_t>(left.size() + 1)) - 1);
        left.insert(at, arrived);
    }
    m_left = left;
}

void ShuffledPasses::startPass(RandomSource& random, std::int32_t count) {
    m_left.resize(count);
    std::iota(m_left.begin(), m_left.end(), 1);
    random.reseed();
    for (qsizetype k = m_left.size() - 1; k > 0; --k) {
        const auto swapWith = static_cast<qsizetype>(std::floor(random.draw() * (k + 1)));
        std::swap(m_left[k], m_left[swapWith]);
    }
}

qsizetype ShuffledPasses::firstLeft(Standing wanted, const StandingOf& standing) const {
    for (qsizetype k = 0; k < m_left.size(); ++k) {
        if (standing(m_left[k]) <= wanted)
            return k;
    }
    return -1;
}
