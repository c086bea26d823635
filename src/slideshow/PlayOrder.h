#pragma once

#include <QSet>
#include <QString>
#include <cstdint>

class Form1;

// The position after `position`, back to 1 past the last of `count` items.
std::int32_t NextInOrder(std::int32_t position, std::int32_t count);

// The text of play-list item `position`; fails when there is no such item.
QString PlayListItem(const Form1& form, std::int32_t position);

// The picks of one run of Start Slideshow: its private in-order counter, and the positions
// random order has already played in a play-once show.
class PlayOrder {
public:
    // Reads the order options now. In order: the next position, copied into lCurrentItem.
    // Random: any position, or with `once` one not played yet in this show. With neither
    // option chosen the position stays as it was.
    void pick(const Form1& form, bool once, std::int32_t& position);

private:
    std::int32_t m_counter = 0;
    QSet<std::int32_t> m_used;
};
