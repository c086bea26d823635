#pragma once

#include <QStringList>
#include <cstdint>

// What a show plays: the full path of one media file at each position from 1 to count(). The
// media-list code fills it; the show reads it as it stands at each pick.
class PlayList {
public:
    PlayList() = default;
    explicit PlayList(QStringList paths) : m_paths(std::move(paths)) {}

    std::int32_t count() const { return static_cast<std::int32_t>(m_paths.size()); }
    // Fails with "Index out of bounds" outside 1 to count().
    QString item(std::int32_t position) const;
    const QStringList& paths() const { return m_paths; }

    void clear() { m_paths.clear(); }
    void append(const QStringList& paths) { m_paths << paths; }

private:
    QStringList m_paths;
};
