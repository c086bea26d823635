// How long a fullscreen show in list order takes from one item to the next, and whether black
// shows between them, for short clips and for pictures: the program against mpv playing the same
// files, runs alternated, both watched from outside by reading the middle of the screen about
// every millisecond. Runs itself under Xvfb with openbox.
//   ./dev bench switch [ROUNDS]
//
// Each clip is one colour with a white last frame. Its switch runs from the moment its last frame
// is due, 14 frames after its first showed, to the moment the next clip's colour shows: at best
// one frame time (40 ms). Measured from the first frame, a switch also counts a clip that stalls
// at its start or skips frames to catch up; the time from the white frame as it showed is printed
// too. A picture's switch runs from the end of the second it is meant to stay. Before the rounds,
// mpv plays the clips joined into one file, where nothing switches: the reading from outside
// should give one frame time there. The program and mpv take turns at running first. The memory
// the program holds for a show in order, where each next item is opened ahead, is set against a
// show of the same clips in random order, where none is.
#include "GeneratedMedia.h"
#include "ScreenBench.h"
#include "SwitchWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <optional>

namespace {

constexpr int kClips = 10;
constexpr int kPictures = 8;
constexpr int kFramesPerSecond = 25;
constexpr int kClipFrames = 15;
constexpr int kPictureSeconds = 1;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

ShowMedia makeClips(const QString& folder) {
    ShowMedia media{"clips", {}, {}, (kClipFrames - 1) * kFrameMs, true};
    for (int i = 0; i < kClips; ++i) {
        const QColor colour = itemColour(i, kClips);
        media.files << generateMedia(
            folder, QStringLiteral("clip%1.mp4").arg(i + 1),
            {.seconds = kClipFrames / double(kFramesPerSecond),
             .colour = colour,
             .size = {1280, 720},
             .audio = false,
             .framesPerSecond = kFramesPerSecond,
             .videoFilter =
                 paintFrames(Qt::white, QStringLiteral("gte(n,%1)").arg(kClipFrames - 1))});
        media.colours.push_back(colour.rgb());
    }
    return media;
}

ShowMedia makePictures(const QString& folder) {
    ShowMedia media{"pictures", {}, {}, kPictureSeconds * 1000.0, false};
    for (int i = 0; i < kPictures; ++i) {
        const QColor colour = itemColour(i, kPictures);
        media.files << generateMedia(folder, QStringLiteral("picture%1.png").arg(i + 1),
                                     {.colour = colour, .size = {1280, 720}});
        media.colours.push_back(colour.rgb());
    }
    return media;
}

// The clips as one file, which has no switch: mpv shows it one frame from the white frame to the
// next colour, so the reading from outside is seen to hold.
ShowMedia joinClips(const ShowMedia& clips, const QString& folder) {
    ShowMedia joined = clips;
    joined.name = QStringLiteral("clips joined into one file");
    joined.files = QStringList{folder + QStringLiteral("/joined.mp4")};
    QFile list(folder + QStringLiteral("/clips.txt"));
    if (list.open(QIODevice::WriteOnly)) {
        for (const QString& clip : clips.files)
            list.write(QStringLiteral("file '%1'\n").arg(clip).toUtf8());
        list.close();
    }
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "concat", "-safe", "0", "-i",
                                            list.fileName(), "-c", "copy", joined.files.first()});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        joined.files = QStringList{QString()};
    return joined;
}

Switches runMpv(Desktop& desktop, const ShowMedia& media) {
    QStringList arguments{"--fs",
                          QStringLiteral("--image-display-duration=%1").arg(kPictureSeconds)};
    const std::unique_ptr<ChildProcess> mpv = desktop.startMpv(arguments + media.files);
    return measureSwitches(watch(desktop, *mpv, media), media);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = startBench(argc, argv);

    QTemporaryDir folder;
    const ShowMedia shows[] = {makeClips(folder.path()), makePictures(folder.path())};
    const ShowMedia joined = joinClips(shows[0], folder.path());
    for (const ShowMedia& media : {shows[0], shows[1], joined}) {
        if (media.files.contains(QString()))
            return 1;
    }
    Desktop desktop;
    std::printf("switch: fullscreen %dx%d, %d clips of %d frames at %d frames/s (1280x720), "
                "%d pictures of %d s; against %s\n",
                desktop.screen().width(), desktop.screen().height(), kClips, kClipFrames,
                kFramesPerSecond, kPictures, kPictureSeconds, qPrintable(describeMpv()));
    std::printf("switch: mpv, %s: %s\n", qPrintable(joined.name),
                qPrintable(describe(joined, runMpv(desktop, joined))));
    std::fflush(stdout);

    Switches program[2], mpv[2];
    for (int round = 1; round <= rounds; ++round) {
        for (int kind = 0; kind < 2; ++kind) {
            const ShowMedia& media = shows[kind];
            // Whichever runs second meets the machine as the first left it.
            Switches ours, theirs;
            if (round % 2) {
                ours = runProgramShow(desktop, media, kPictureSeconds);
                theirs = runMpv(desktop, media);
            } else {
                theirs = runMpv(desktop, media);
                ours = runProgramShow(desktop, media, kPictureSeconds);
            }
            std::printf("switch: round %d, %s: program %s; mpv %s\n", round, qPrintable(media.name),
                        qPrintable(describe(media, ours)), qPrintable(describe(media, theirs)));
            std::fflush(stdout);
            program[kind].add(ours);
            mpv[kind].add(theirs);
        }
    }
    std::printf("switch: a switch runs from the moment an item's last frame is due (its first "
                "frame's showing plus %d frames of %.0f ms for a clip, at best one frame from the "
                "next clip; plus %d s for a picture) to the next item's first frame\n",
                kClipFrames - 1, kFrameMs, kPictureSeconds);
    std::vector<double> ratios;
    for (int kind = 0; kind < 2; ++kind) {
        ratios.push_back(median(program[kind].ms) / median(mpv[kind].ms));
        std::printf("switch: %s, all rounds: program %s; mpv %s; ratio %.2f\n",
                    qPrintable(shows[kind].name), qPrintable(describe(shows[kind], program[kind])),
                    qPrintable(describe(shows[kind], mpv[kind])), ratios.back());
    }
    std::printf("switch: black frames counts the program's switches, clips and pictures of every "
                "round, that showed black (of %d); the ratio is the worse of clips and pictures\n",
                program[0].switches + program[1].switches);
    std::vector<double> unprepared;
    for (int round = 1; round <= rounds; ++round)
        unprepared.push_back(peakResidentMbOfRandomShow(
            desktop, shows[0], kPictureSeconds, shows[0].items() * shows[0].lastFrameDueMs));
    const double prepared = median(program[0].peakResidentMb);
    std::printf("switch: memory of a fullscreen show of the clips, most held at once: in order "
                "(next item opened ahead) %.0f MiB; in random order (none ahead) %.0f MiB\n",
                prepared, median(unprepared));
    std::printf("switch: black frames = %d\n", program[0].showingBlack + program[1].showingBlack);
    std::printf("switch: median clip switch / frame period = %.2f\n",
                median(program[0].ms) / kFrameMs);
    std::printf("switch: RSS prepared/unprepared = %.2f\n", prepared / median(unprepared));
    std::printf("switch: program/mpv = %.2f\n", std::max(ratios[0], ratios[1]));
    return 0;
}
