#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

// Where the items of a play list stand in the list that replaced it. An item is its path at its
// occurrence: the second of two equal paths stays the second.
class PlayListChange {
public:
    PlayListChange(const QStringList& before, const QStringList& after);

    // The position now of the item that stood at `position`; 0 when it has left the list.
    std::int32_t positionNow(std::int32_t position) const;
    // Where play in order goes on from after the item that stood at `position`: that item's
    // position now, else that of the nearest item before it still in the list; 0 (before the
    // first) when there is none.
    std::int32_t inOrderPositionNow(std::int32_t position) const;
    // The positions now of the items that were not in the list before, in list order.
    QList<std::int32_t> arrivals() const;

private:
    QList<std::int32_t> m_now; // by the position before, from 1
    std::int32_t m_countAfter;
};
