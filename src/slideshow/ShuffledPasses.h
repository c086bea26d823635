#pragma once

#include <QList>
#include <cstdint>
#include <functional>

class PlayListChange;
class RandomSource;

// Random order without repeats: the positions of a play list in passes, each a fresh random
// permutation of the whole list. A draw passes over the positions the caller marks as on screen,
// which stay in the pass for a later draw, so the windows of a wall sharing one pass never show
// one item twice while the list has an item for each window, and a pass never begins with the
// item that ended the one before.
class ShuffledPasses {
public:
    // How a position stands when a window asks for its next item, from the least to the most
    // to avoid.
    enum class Standing { Free, JustShown, OnAnotherWindow };
    using StandingOf = std::function<Standing(std::int32_t position)>;

    // The next position from 1 to `count` (at least 1): the first of the pass that is free. When
    // what is left of the pass is all on screen, the next pass begins and the rest waits for
    // none; only with no free position at all does a window show its own item again, or with
    // fewer items than windows one that another window shows.
    std::int32_t draw(RandomSource& random, std::int32_t count, const StandingOf& standing);

    // The play list was replaced: items gone leave the pass, items that arrived join what is
    // left of it at random places (or, once it is over, the next pass).
    void follow(const PlayListChange& change, RandomSource& random);

private:
    void startPass(RandomSource& random, std::int32_t count);
    qsizetype firstLeft(Standing wanted, const StandingOf& standing) const;

    QList<std::int32_t> m_left; // the positions of the pass not drawn yet, in their coming order
    std::int32_t m_last = 0;    // the position drawn last
};
