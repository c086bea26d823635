#include "medialist/FolderWalk.h"

#include "platform/EventPump.h"
#include "medialist/NaturalOrder.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>

namespace {

struct Folder {
    QString path;
    quint32 attributes;
};

constexpr quint32 kHiddenSystemFolder =
    attributes::Hidden | attributes::System | attributes::Directory;

bool isFolderToEnter(quint32 word) {
    return (word & attributes::Directory) && word != kHiddenSystemFolder &&
           word != (kHiddenSystemFolder | attributes::ReparsePoint);
}

class Walk {
public:
    Walk(FolderReadings* readings, WalkMonitor* monitor)
        : m_readings(readings), m_monitor(monitor) {}

    bool stopped() const { return m_monitor && m_monitor->stopped(); }

    // Enters the folders of one level and returns their sub-folders, in order. A folder that
    // cannot be read is removed from `level`.
    QList<Folder> enterLevel(QList<Folder>& level);

    // The sub-folders of `found` that belong in the set.
    QStringList acceptedPaths(const QList<Folder>& found);

private:
    void addSubFolders(const Folder& folder, const DirectoryReading& reading,
                       QList<Folder>& children);
    // Serves pending events; false when the walk must end.
    bool serve();

    FolderReadings* m_readings;
    WalkMonitor* m_monitor;
    QSet<std::pair<quint64, quint64>> m_entered;
    EventPump m_pump;
};

QList<Folder> Walk::enterLevel(QList<Folder>& level) {
    QList<Folder> children;
    for (qsizetype i = 0; i < level.size() && !stopped(); ++i) {
        const Folder folder = level[i];
        if (!isFolderToEnter(folder.attributes) ||
            QFile::encodeName(folder.path).size() > kMaxPathBytes)
            continue;
        std::optional<DirectoryReading> reading = ReadDirectory(folder.path);
        if (reading && m_monitor)
            m_monitor->counted(*reading);
        if (!serve())
            break;
        // A folder reached again through a link would list its files twice, and a link to a
        // folder above it would never end: it leaves the set as an unreadable one does.
        if (!reading || m_entered.contains({reading->device, reading->inode})) {
            const auto first = std::find_if(level.begin(), level.end(),
                                            [&](const Folder& f) { return f.path == folder.path; });
            if (first - level.begin() <= i)
                --i;
            level.erase(first);
            continue;
        }
        m_entered.insert({reading->device, reading->inode});
        addSubFolders(folder, *reading, children);
        if (m_readings)
            m_readings->emplace(folder.path, std::move(*reading));
    }
    return children;
}

void Walk::addSubFolders(const Folder& folder, const DirectoryReading& reading,
                         QList<Folder>& children) {
    QList<const DirectoryEntry*> subFolders;
    for (const DirectoryEntry& entry : reading.entries) {
        if (entry.attributes & attributes::Directory)
            subFolders.append(&entry);
    }
    std::sort(subFolders.begin(), subFolders.end(),
              [&](const DirectoryEntry* a, const DirectoryEntry* b) {
                  return NaturalLess(reading.name(*a), reading.name(*b));
              });
    for (const DirectoryEntry* entry : subFolders) {
        if (!serve())
            return;
        const QStringView name = reading.name(*entry);
        if (!HasUnsafeCharacters(name.toUtf8()))
            children.append({folder.path % name % QLatin1Char('/'), entry->attributes});
    }
}

QStringList Walk::acceptedPaths(const QList<Folder>& found) {
    QStringList paths;
    for (const Folder& folder : found) {
        if (!serve())
            break;
        if (isFolderToEnter(folder.attributes))
            paths << folder.path;
    }
    return paths;
}

bool Walk::serve() {
    m_pump.serve();
    return !m_monitor || m_monitor->goOn();
}

} // namespace

WalkMonitor::WalkMonitor(std::function<bool(const WalkProgress&)> goOn)
    : m_goOn(std::move(goOn)) {}

void WalkMonitor::counted(const DirectoryReading& reading) {
    ++m_progress.folders;
    m_progress.files += std::count_if(
        reading.entries.begin(), reading.entries.end(),
        [](const DirectoryEntry& entry) { return entry.attributes & attributes::Archive; });
}

bool WalkMonitor::goOn() {
    if (!m_stopped && !m_goOn(m_progress))
        m_stopped = true;
    return !m_stopped;
}

void CollectSubfolders(QStringList& folders, bool recurse, FolderReadings* readings,
                       WalkMonitor* monitor) {
    Walk walk(readings, monitor);
    QList<Folder> given;
    for (const QString& path : std::as_const(folders))
        given.append({path, FileAttributes(path).value_or(0)});
    QList<Folder> found = walk.enterLevel(given);

    folders.clear();
    for (const Folder& folder : std::as_const(given))
        folders << folder.path;
    // Each level is entered before the one above is taken into the set, as a walk that recurses
    // once per level would: a folder that turns out unreadable never reaches the set.
    while (recurse && !found.isEmpty() && !walk.stopped()) {
        QList<Folder> deeper = walk.enterLevel(found);
        folders << walk.acceptedPaths(found);
        found = std::move(deeper);
    }
    folders << walk.acceptedPaths(found);
}

void VisitFolderTree(
    const QString& folder,
    const std::function<bool(const QString& joinPath, const DirectoryReading& reading)>& visit,
    WalkMonitor* monitor) {
    QStringList set{folder + QLatin1Char('/')};
    FolderReadings readings;
    CollectSubfolders(set, true, &readings, monitor);
    EventPump pump;
    for (const QString& setEntry : std::as_const(set)) {
        if (monitor && !monitor->goOn())
            return;
        // Folders the walk did not enter (a hidden folder given itself) are read here.
        const auto known = readings.constFind(setEntry);
        const std::optional<DirectoryReading> reading =
            known != readings.constEnd() ? *known : ReadDirectory(setEntry);
        if (reading && !visit(setEntry.chopped(1) + QLatin1Char('/'), *reading))
            return;
        pump.serve();
    }
}
