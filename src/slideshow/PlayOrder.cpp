#include "slideshow/PlayOrder.h"

#include "platform/Conversions.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/ShowOptions.h"

std::int32_t NextInOrder(std::int32_t position, std::int32_t count) {
    return position + 1 > count ? 1 : position + 1;
}

std::optional<std::int32_t> StepPosition(const ShowOptions& options, RandomSource& random,
                                         std::int32_t count, std::int32_t& inOrderPosition,
                                         int direction) {
    if (options.randomOrder())
        return conv::roundToInt32(GetRandomNumber(random, count));
    if (!options.inOrder())
        return std::nullopt;
    inOrderPosition = direction > 0                ? NextInOrder(inOrderPosition, count)
                      : inOrderPosition - 1 <= 0 ? count
                                                   : inOrderPosition - 1;
    return inOrderPosition;
}

void PlayOrder::pick(const ShowOptions& options, RandomSource& random, std::int32_t count,
                     bool once, std::int32_t& position, std::int32_t& showInOrderPosition) {
    if (options.randomOrder() && once) {
        do {
            position = conv::roundToInt32(GetRandomNumber(random, count));
        } while (m_used.contains(position));
        m_used.insert(position);
        return;
    }
    position = StepPosition(options, random, count, m_counter, +1).value_or(position);
    if (options.inOrder())
        showInOrderPosition = m_counter;
}
