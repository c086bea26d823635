/*
 * Maps each item of an old play list to its position in the new one, matching equal paths by
 * occurrence. The constructor builds this table once; positionNow, inOrderPositionNow and arrivals
 * only read it.
 */
#include "medialist/PlayListChange.h"

#include <QHash>

PlayListChange::PlayListChange(const QStringList& before, const QStringList& after)
    : m_countAfter(static_cast<std::int32_t>(after.size())) {
    // Holds each path's 1-based positions in `after`, ascending. For before [a, b, a] and after
    // [a, a, c], this gives a → [1, 2] and c → [3].
    QHash<QString, QList<std::int32_t>> positionsAfter;
    for (qsizetype k = 0; k < after.size(); ++k)
        positionsAfter[after[k]] << static_cast<std::int32_t>(k + 1);
    QHash<QString, qsizetype> seen;
    m_now.reserve(before.size());
    for (const QString& path : before) {
        const QList<std::int32_t> positions = positionsAfter.value(path);
        // The n-th occurrence of a path in `before` takes its n-th position in `after`, else 0.
        // The example gives m_now [1, 0, 2].
        const qsizetype occurrence = seen[path]++;
        m_now << (occurrence < positions.size() ? positions[occurrence] : 0);
    }
}

std::int32_t PlayListChange::positionNow(std::int32_t position) const {
    return position >= 1 && position <= m_now.size() ? m_now[position - 1] : 0;
}

std::int32_t PlayListChange::inOrderPositionNow(std::int32_t position) const {
    // Walks back from the item, treating a position past the end as the last item. With m_now [1,
    // 0, 2], position 2 gives 1, and a position below 1 gives 0.
    for (auto k = std::min<qsizetype>(position, m_now.size()); k >= 1; --k) {
        if (m_now[k - 1] > 0)
            return m_now[k - 1];
    }
    return 0;
}

QList<std::int32_t> PlayListChange::arrivals() const {
    // Positions that no old item maps to are the arrivals; for the example, only 3.
    QList<bool> stayed(m_countAfter, false);
    for (const std::int32_t now : m_now) {
        if (now > 0)
            stayed[now - 1] = true;
    }
    QList<std::int32_t> arrived;
    for (std::int32_t position = 1; position <= m_countAfter; ++position) {
        if (!stayed[position - 1])
            arrived << position;
    }
    return arrived;
}
