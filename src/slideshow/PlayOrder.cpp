/*
 * Picks 1-based play list positions. NextInOrder and StepPosition step or draw by the order
 * option. PlayOrder keeps its own in-order counter and, for random play-once, the set of positions
 * already drawn. follow remaps both after the list is replaced, and positionsDone reports progress
 * from whichever one the option uses.
 */
#include "slideshow/PlayOrder.h"

#include "medialist/PlayListChange.h"
#include "platform/Conversions.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowOptions.h"

#include <QList>

std::int32_t NextInOrder(std::int32_t position, std::int32_t count) {
    // With 5 items, 5 gives 1 and 2 gives 3.
    return position + 1 > count ? 1 : position + 1;
}

std::optional<std::int32_t> StepPosition(const ShowOptions& options, RandomSource& random,
                                         std::int32_t count, std::int32_t& inOrderPosition,
                                         int direction) {
    if (options.randomOrder())
        return conv::roundToInt32(GetRandomNumber(random, count));
    if (!options.inOrder())
        return std::nullopt;
    // Stepping back from 1 wraps to count, and from 3 it gives 2.
    inOrderPosition = direction > 0              ? NextInOrder(inOrderPosition, count)
                      : inOrderPosition - 1 <= 0 ? count
                                                 : inOrderPosition - 1;
    return inOrderPosition;
}

bool PlayOrder::pick(const ShowOptions& options, RandomSource& random, std::int32_t count,
                     bool once, std::int32_t& position, std::int32_t& showInOrderPosition) {
    if (options.randomOrder() && once) {
        // One draw among the positions left, so that the pick ends also when the list has
        // shrunk under the positions played.
        QList<std::int32_t> unplayed;
        // Only positions from 1 to count are candidates. If used holds {1,2,3,4} and the list has
        // shrunk to 3, nothing is left and the pick ends.
        for (std::int32_t candidate = 1; candidate <= count; ++candidate) {
            if (!m_used.contains(candidate))
                unplayed << candidate;
        }
        if (unplayed.isEmpty())
            return false;
        const auto drawn =
            conv::roundToInt32(GetRandomNumber(random, static_cast<std::int32_t>(unplayed.size())));
        // The draw runs from 1 to the number left. With unplayed {2,5}, a draw of 2 picks position
        // 5.
        position = unplayed[drawn - 1];
        m_used.insert(position);
        return true;
    }
    // Random order without once leaves the counter alone. With neither option, position keeps its
    // old value.
    position = StepPosition(options, random, count, m_counter, +1).value_or(position);
    if (options.inOrder())
        showInOrderPosition = m_counter;
    return true;
}

void PlayOrder::follow(const PlayListChange& change) {
    m_counter = change.inOrderPositionNow(m_counter);
    QSet<std::int32_t> used;
    for (const std::int32_t position : std::as_const(m_used)) {
        // A zero result drops the position from the set.
        if (const std::int32_t now = change.positionNow(position))
            used.insert(now);
    }
    m_used = used;
}

std::int32_t PlayOrder::positionsDone(const ShowOptions& options) const {
    return options.randomOrder() ? static_cast<std::int32_t>(m_used.size()) : m_counter;
}
