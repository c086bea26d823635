/*
 * Makes HEIC test photos in two ways. encodeHeic runs the external heif-enc program on an existing
 * picture and waits for it to finish. writeTurnedHeic builds the pixels itself in a libheif image,
 * encodes them as HEVC with an orientation marker, and writes the file through a libheif context.
 * Both report failure instead of throwing: encodeHeic returns an empty string, and writeTurnedHeic
 * returns false.
 */
#include "GeneratedHeif.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>
#include <libheif/heif.h>

QString encodeHeic(const QString& picture, const QString& folder, const QString& fileName,
                   int quality) {
    const QString path = QDir(folder).filePath(fileName);
    QProcess encoder;
    // The fastest of x265's presets: the tests need a valid photo, not a small one.
    encoder.start(QStringLiteral("heif-enc"),
                  {"-q", QString::number(quality), "-p", "preset=ultrafast", "-o", path, picture});
    // Waits up to 300000 ms, five minutes. A timeout, a crash or a nonzero exit code all count as
    // failure.
    const bool finished = encoder.waitForFinished(300000);
    // A clean exit is not enough: the output file must also exist.
    if (!finished || encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0 ||
        !QFileInfo(path).isFile()) {
        qWarning() << "encodeHeic: heif-enc could not make" << path << encoder.errorString()
                   << encoder.readAllStandardError() << encoder.readAllStandardOutput();
        return {};
    }
    return path;
}

bool writeTurnedHeic(const QString& path, QSize upright, const QColor& top, const QColor& bottom) {
    // Turned to the right, the stored picture's left half becomes the top.
    const int width = upright.height(), height = upright.width();
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor& colour = x < width / 2 ? top : bottom;
            // Each pixel takes three bytes, R, G and B. Each row starts at a multiple of stride,
            // which may be more than 3 * width.
            uint8_t* pixel = pixels + y * stride + 3 * x;
            pixel[0] = colour.red();
            pixel[1] = colour.green();
            pixel[2] = colour.blue();
        }
    }
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation_rotate_90_cw;
    bool written =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
        heif_error_Ok;
    if (written) {
        heif_encoder_set_lossy_quality(encoder, 90);
        // The file is written only if encoding succeeded.
        written = heif_context_encode_image(context, image, encoder, options, nullptr).code ==
                      heif_error_Ok &&
                  heif_context_write_to_file(context, QFile::encodeName(path).constData()).code ==
                      heif_error_Ok;
        heif_encoder_release(encoder);
    }
    // These are freed on every path. The encoder is released only when one was obtained.
    heif_encoding_options_free(options);
    heif_context_free(context);
    heif_image_release(image);
    return written;
}
