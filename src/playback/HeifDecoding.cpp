#include "playback/HeifDecoding.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <libheif/heif.h>
#include <memory>

namespace {

// Close to the photo, at a fraction of a lossless file's size and decoding time.
constexpr int kJpegQuality = 92;

template <auto Free> struct Freer {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using Context = std::unique_ptr<heif_context, Freer<heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, Freer<heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, Freer<heif_image_release>>;
using DecodingOptions = std::unique_ptr<heif_decoding_options, Freer<heif_decoding_options_free>>;

QString describe(const heif_error& error) {
    return QString::fromUtf8(error.message);
}

QString writeJpeg(const QImage& image, const QString& target) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return writer.errorString();
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace

QString DecodeHeifToJpeg(const QString& source, const QString& target) {
    const Context context(heif_context_alloc());
    if (heif_error error = heif_context_read_from_file(
            context.get(), QFile::encodeName(source).constData(), nullptr);
        error.code != heif_error_Ok)
        return describe(error);
    heif_image_handle* primary = nullptr;
    if (heif_error error = heif_context_get_primary_image_handle(context.get(), &primary);
        error.code != heif_error_Ok)
        return describe(error);
    const Handle handle(primary);
    const DecodingOptions options(heif_decoding_options_alloc());
    // A photo of more than 8 bits a colour shows on an 8-bit screen all the same.
    options->convert_hdr_to_8bit = 1;
    // libheif turns and mirrors the picture as the file's transformations say; those, not an
    // orientation in the Exif data, are what a HEIF file means.
    heif_image* decoded = nullptr;
    if (heif_error error = heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                                             heif_chroma_interleaved_RGB, options.get());
        error.code != heif_error_Ok)
        return describe(error);
    const Image image(decoded);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels)
        return QStringLiteral("the picture decoded to no pixels");
    const QImage view(pixels, heif_image_get_width(image.get(), heif_channel_interleaved),
                      heif_image_get_height(image.get(), heif_channel_interleaved), stride,
                      QImage::Format_RGB888);
    return writeJpeg(view, target);
}
