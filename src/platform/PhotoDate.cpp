#include "platform/PhotoDate.h"

#include <QFile>
#include <QFileInfo>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <memory>

namespace {

// The EXIF header lies in the first segments of a JPEG, within 64 KiB each: a file that has
// shown none by then has none, and a large file is never read through.
constexpr qint64 kMaxHeaderBytes = 256 * 1024;

struct LoaderRelease {
    void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
};
struct DataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The header's raw EXIF block, loaded without libexif's repairs: those would fill a missing
// date with the present time.
std::unique_ptr<ExifData, DataRelease> ReadExif(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<ExifLoader, LoaderRelease> loader(exif_loader_new());
    if (!loader)
        return nullptr;
    char chunk[4096];
    qint64 read = 0;
    while (read < kMaxHeaderBytes) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got <= 0)
            break;
        read += got;
        // 0 once the block is complete, or once the file shows it has none.
        if (!exif_loader_write(loader.get(), reinterpret_cast<unsigned char*>(chunk),
                               static_cast<unsigned int>(got)))
            break;
    }
    const unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &block, &size);
    if (!block || size == 0)
        return nullptr;
    std::unique_ptr<ExifData, DataRelease> data(exif_data_new());
    if (!data)
        return nullptr;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), block, size);
    return data;
}

QDateTime DateTimeOriginal(const QString& path) {
    const auto data = ReadExif(path);
    if (!data)
        return {};
    const ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data)
        return {};
    const QByteArray text(reinterpret_cast<const char*>(entry->data),
                          qstrnlen(reinterpret_cast<const char*>(entry->data), entry->size));
    // Cameras without a clock write blanks or zeros, which give no valid time.
    return QDateTime::fromString(QString::fromLatin1(text.trimmed()),
                                 QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

} // namespace

QDateTime PhotoTakenAt(const QString& path) {
    if (const QDateTime taken = DateTimeOriginal(path); taken.isValid())
        return taken;
    return QFileInfo(path).lastModified();
}
