#include "playback/PictureStandIns.h"

#include "playback/HeifDecoding.h"

#include <QFileInfo>
#include <libheif/heif.h>

namespace {

struct StandIn {
    QString file;
    QString failure;
};

StandIn findOrMake(const DecodedPictureCache& cache, const QString& path) {
    StandIn standIn;
    const QString entry = cache.entryFor(path, standIn.failure);
    // With no entry, the failure from entryFor stands; when take succeeds, the cached file serves
    // without decoding.
    if (entry.isEmpty() || cache.take(entry)) {
        standIn.file = entry;
        return standIn;
    }
    standIn.failure = DecodeHeifToJpeg(path, entry);
    if (standIn.failure.isEmpty()) {
        standIn.file = entry;
        cache.prune(entry);
    }
    return standIn;
}

} // namespace

PictureStandIns::PictureStandIns(DecodedPictureCache cache, QObject* parent)
    : QObject(parent), m_cache(std::move(cache)) {
    heif_init(nullptr);
    // One picture at a time: the one due now, or the one that comes next.
    m_worker.setMaxThreadCount(1);
}

PictureStandIns::~PictureStandIns() {
    // Queued jobs are dropped and the running one finishes before heif_deinit, since it may still
    // decode.
    m_worker.clear();
    m_worker.waitForDone();
    heif_deinit();
}

bool PictureStandIns::needsStandIn(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("heic") || suffix == QLatin1String("heif") ||
           suffix == QLatin1String("hif");
}

void PictureStandIns::prepare(const QString& path) {
    if (needsStandIn(path) && !m_underWay.contains(path))
        startMaking(path);
}

void PictureStandIns::request(const QString& path) {
    m_requested.insert(path);
    if (!m_underWay.contains(path))
        startMaking(path);
}

void PictureStandIns::startMaking(const QString& path) {
    m_underWay.insert(path);
    // The cache is captured by value, so the worker never touches m_cache.
    m_worker.start([this, path, cache = m_cache] {
        const StandIn standIn = findOrMake(cache, path);
        // Delivered before this object goes: its destructor waits for the worker, and events
        // still queued for it then go with it.
        QMetaObject::invokeMethod(
            this, [this, path, standIn] { made(path, standIn.file, standIn.failure); },
            Qt::QueuedConnection);
    });
}

void PictureStandIns::made(const QString& path, const QString& standIn, const QString& failure) {
    m_underWay.remove(path);
    if (m_requested.remove(path))
        emit ready(path, standIn, failure);
}
