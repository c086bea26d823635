// How long a fullscreen show in list order takes from one phone photo to the next when the
// photos are HEIC, which the program decodes itself (the player's FFmpeg cannot read them),
// against the same photos as JPEG, which the player reads as they are. Both are the program's
// shows, runs alternated, each with an empty cache of decoded photos, watched from outside by
// reading the middle of the screen about every millisecond, as `bench switch` does. Runs itself
// under Xvfb with openbox.
//   ./dev bench heic [ROUNDS]
//
// The photos are a phone's 12-megapixel size with detail all over (a test pattern under grain),
// each with a block of its own colour in the middle. A switch runs from the end of the picture
// time of one photo to the moment the next one's colour shows.
#include "GeneratedHeif.h"
#include "ScreenBench.h"
#include "SwitchWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

namespace {

constexpr int kPhotos = 6;
// The player's own time for a picture: both formats stay as long whichever extensions the
// picture time applies to.
constexpr int kPictureSeconds = 5;
constexpr QSize kPhotoSize{4032, 3024};

// A JPEG straight from ffmpeg, as a camera writes one.
QString makeJpeg(const QString& folder, const QString& name, const QColor& colour) {
    const QString path = QDir(folder).filePath(name);
    const QString source =
        QStringLiteral("testsrc2=s=%1x%2,noise=alls=12:allf=t,"
                       "drawbox=x=iw/2-200:y=ih/2-200:w=400:h=400:color=0x%3:t=fill")
            .arg(kPhotoSize.width())
            .arg(kPhotoSize.height())
            .arg(colour.name().mid(1));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", source,
                                            "-frames:v", "1", "-q:v", "2", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 ? path : QString();
}

// The same photos, as JPEG and as HEIC.
std::pair<ShowMedia, ShowMedia> makePhotos(const QString& folder) {
    ShowMedia jpegs{"jpeg", {}, {}, kPictureSeconds * 1000.0, false};
    ShowMedia heics{"heic", {}, {}, kPictureSeconds * 1000.0, false};
    for (int i = 0; i < kPhotos; ++i) {
        const QColor colour = itemColour(i, kPhotos);
        const QString jpeg = makeJpeg(folder, QStringLiteral("IMG_%1.jpg").arg(i + 1), colour);
        jpegs.files << jpeg;
        heics.files << (jpeg.isEmpty() ? QString()
                                       : encodeHeic(jpeg, folder,
                                                    QStringLiteral("IMG_%1.heic").arg(i + 1), 60));
        jpegs.colours.push_back(colour.rgb());
        heics.colours.push_back(colour.rgb());
    }
    return {jpegs, heics};
}

qint64 totalSize(const QStringList& files) {
    qint64 bytes = 0;
    for (const QString& file : files)
        bytes += QFileInfo(file).size();
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = startBench(argc, argv);

    QTemporaryDir folder;
    const auto [jpegs, heics] = makePhotos(folder.path());
    if (jpegs.files.contains(QString()) || heics.files.contains(QString()))
        return 1;
    Desktop desktop;
    std::printf("heic: fullscreen %dx%d, %d photos of %dx%d for %d s each, in order: JPEG "
                "(%.1f MB in all) against the same photos as HEIC (%.1f MB)\n",
                desktop.screen().width(), desktop.screen().height(), kPhotos, kPhotoSize.width(),
                kPhotoSize.height(), kPictureSeconds, totalSize(jpegs.files) / 1e6,
                totalSize(heics.files) / 1e6);
    std::fflush(stdout);

    Switches all[2];
    const ShowMedia* shows[2] = {&jpegs, &heics};
    for (int round = 1; round <= rounds; ++round) {
        // Each round the other format goes first.
        for (int turn = 0; turn < 2; ++turn) {
            const int kind = (round + turn) % 2;
            const Switches run = runProgramShow(desktop, *shows[kind], kPictureSeconds);
            std::printf("heic: round %d, %s: %s\n", round, qPrintable(shows[kind]->name),
                        qPrintable(describe(*shows[kind], run)));
            std::fflush(stdout);
            all[kind].add(run);
        }
    }
    for (int kind = 0; kind < 2; ++kind)
        std::printf("heic: %s, all rounds: %s\n", qPrintable(shows[kind]->name),
                    qPrintable(describe(*shows[kind], all[kind])));
    std::printf("heic: a switch runs from the end of a photo's %d s to the next photo's showing\n",
                kPictureSeconds);
    std::printf("heic: heic switch / jpeg switch = %.2f\n", median(all[1].ms) / median(all[0].ms));
    return 0;
}
