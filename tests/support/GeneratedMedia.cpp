/*
 * Makes media files for tests. generateMedia looks up the file's extension in a table of ffmpeg
 * encoder arguments. It builds a command line whose input is a solid-colour lavfi source,
 * optionally with sine-tone audio or per-frame colours, then runs ffmpeg and returns the path, or
 * an empty string with a warning. generateOversizedPicture bypasses ffmpeg and writes a huge
 * one-bit PNG with QImage.
 */
#include "GeneratedMedia.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

namespace {

// A still picture has all three lists empty. A non-empty animation list marks a format that can
// hold several frames.
struct Format {
    QStringList video; // encoder arguments; empty for a picture
    QStringList audio;
    QStringList animation{}; // encoder arguments of an animated picture
};

// The table is static and built on the first call only; the local argument lists are used just for
// that.
const QHash<QString, Format>& formats() {
    const QStringList h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
    const QStringList aac = {"-c:a", "aac"};
    const QStringList vorbis = {"-c:a", "libvorbis"};
    static const QHash<QString, Format> table = {
        {"mp4", {h264, aac}},
        {"mov", {h264, aac}},
        {"mkv", {h264, aac}},
        {"webm", {{"-c:v", "libvpx", "-deadline", "realtime"}, vorbis}},
        {"avi", {{"-c:v", "mpeg4"}, {"-c:a", "libmp3lame"}}},
        {"ogv", {{"-c:v", "libtheora"}, vorbis}},
        {"wmv", {{"-c:v", "wmv2"}, {"-c:a", "wmav2"}}},
        {"mpg", {{"-c:v", "mpeg2video"}, {"-c:a", "mp2"}}},
        {"png", {}},
        {"jpg", {}},
        {"jpeg", {}},
        {"gif", {{}, {}, {"-loop", "0"}}},
        {"bmp", {}},
        {"tif", {}},
        {"tiff", {}},
        {"ico", {}},
        {"webp", {{}, {}, {"-c:v", "libwebp_anim", "-loop", "0"}}},
        {"avif", {}},
    };
    return table;
}

QStringList ffmpegArguments(const Format& format, const MediaOptions& options,
                            const QString& path) {
    // QColor::name() gives "#rrggbb"; mid(1) drops the '#' so the colour can follow "0x".
    const QString colour = QStringLiteral("color=c=0x%1:s=%2x%3:r=%4")
                               .arg(options.colour.name().mid(1))
                               .arg(options.size.width())
                               .arg(options.size.height())
                               .arg(options.framesPerSecond);
    // -y lets ffmpeg overwrite a file of the same name.
    QStringList args = {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi"};
    QStringList filters;
    if (!options.videoFilter.isEmpty())
        filters << options.videoFilter;
    // One frame a colour: each frame from the second on is painted over whole in its own.
    for (qsizetype k = 1; k < options.frames.size(); ++k)
        filters << QStringLiteral("drawbox=enable='gte(n,%1)':w=iw:h=ih:t=fill:color=0x%2")
                       .arg(k)
                       .arg(options.frames[k].name().mid(1));
    // All filters join into one comma-separated -vf chain. The option is left out when there are
    // none.
    const QStringList filter =
        filters.isEmpty() ? QStringList() : QStringList{"-vf", filters.join(',')};
    // For example, three frames over one second give a source running at 3 frames a second for 1
    // second. Frame 0 shows the first colour, and the drawboxes paint frames 1 and 2 in the second
    // and third colours.
    if (!options.frames.isEmpty()) {
        const QString animated = QStringLiteral("color=c=0x%1:s=%2x%3:r=%4:d=%5")
                                     .arg(options.frames.first().name().mid(1))
                                     .arg(options.size.width())
                                     .arg(options.size.height())
                                     .arg(options.frames.size() / options.seconds)
                                     .arg(options.seconds);
        // The animated path adds no audio and ignores framesPerSecond.
        return args << "-i" << animated << filter << format.animation << path;
    }
    // A still picture takes a single frame of the colour source.
    if (format.video.isEmpty())
        return args << "-i" << colour << filter << "-frames:v"
                    << "1" << path;
    const QString seconds = QString::number(options.seconds);
    // Both the source duration and -t below limit the output to the requested seconds.
    args << "-i" << colour + ":d=" + seconds;
    // The tone is a second lavfi input, so the audio encoder arguments go with it.
    if (options.audio)
        args << "-f"
             << "lavfi"
             << "-i"
             << "sine=frequency=440:d=" + seconds << format.audio;
    return args << filter << format.video << "-t" << seconds << path;
}

} // namespace

QString generateMedia(const QString& folder, const QString& fileName, const MediaOptions& options) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const auto format = formats().constFind(extension);
    // An unknown extension, or frames requested for a format with no animation arguments, such as
    // png, is refused.
    if (format == formats().constEnd() ||
        (!options.frames.isEmpty() && format->animation.isEmpty())) {
        qWarning() << "generateMedia: no format for" << fileName;
        return {};
    }
    const QString path = QDir(folder).filePath(fileName);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), ffmpegArguments(*format, options, path));
    // ffmpeg gets 60 seconds, and the output file must exist afterwards.
    const bool finished = ffmpeg.waitForFinished(60000);
    if (!finished || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0 ||
        !QFileInfo(path).isFile()) {
        qWarning() << "generateMedia: ffmpeg could not make" << path << ffmpeg.errorString()
                   << ffmpeg.readAllStandardError();
        return {};
    }
    return path;
}

QString generateOversizedPicture(const QString& folder, const QString& fileName) {
    // ffmpeg makes no picture this large; at one bit a pixel it takes 50 MB while it is written.
    QImage picture(20000, 20000, QImage::Format_Mono);
    // Sets every pixel to colour index 1. isNull below catches an allocation that failed.
    picture.fill(1);
    const QString path = QDir(folder).filePath(fileName);
    if (picture.isNull() || !picture.save(path, "PNG")) {
        qWarning() << "generateOversizedPicture: could not write" << path;
        return {};
    }
    return path;
}
