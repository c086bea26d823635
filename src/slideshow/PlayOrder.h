#pragma once

#include <QSet>
#include <cstdint>
#include <optional>

class PlayListChange;
class RandomSource;
class ShowOptions;

// The position after `position`, back to 1 past the last of `count` items.
std::int32_t NextInOrder(std::int32_t position, std::int32_t count);

// The position one step from `inOrderPosition` in `direction` (+1 next, -1 previous) among
// `count` items, by the order option as it stands: random order draws any position; in order
// steps with wrap-around at both ends and moves `inOrderPosition` there. Nothing when neither
// order is chosen.
std::optional<std::int32_t> StepPosition(const ShowOptions& options, RandomSource& random,
                                         std::int32_t count, std::int32_t& inOrderPosition,
                                         int direction);

// The picks of one run of Start Slideshow: its private in-order counter, and the positions
// random order has already played in a play-once show.
class PlayOrder {
public:
    // Reads the order option now. In order: the next position, which also becomes the show's
    // in-order position. Random: any position, or with `once` one of those from 1 to `count`
    // not played yet in this show, drawn among them; false when none is left. With neither
    // option chosen the position stays as it was.
    bool pick(const ShowOptions& options, RandomSource& random, std::int32_t count, bool once,
              std::int32_t& position, std::int32_t& showInOrderPosition);

    // The next in-order pick is the position after `position`, as if the show had picked it.
    void continueAfter(std::int32_t position) { m_counter = position; }
    // The play list was replaced: in order goes on after the same item, and random order leaves
    // out the items it has played that are still in the list.
    void follow(const PlayListChange& change);
    // How many positions of the list this show is done with, the one picked last included: in
    // order those up to it, at random those drawn.
    std::int32_t positionsDone(const ShowOptions& options) const;

private:
    std::int32_t m_counter = 0;
    QSet<std::int32_t> m_used;
};
