// Frames that reach the screen each second, per window, and the CPU used meanwhile: one 1080p
// clip fullscreen, and a wall of nine windows playing 720p clips, the program against mpv on the
// same clips at the same places (one mpv per tile of the program's wall), runs alternated. Each
// clip's frames cycle through six colours, so every change of colour at a window's middle is one
// new frame shown; the middles are read from outside every few milliseconds. Runs itself under
// Xvfb with openbox.
//   ./dev bench frames [ROUNDS]
#include "GeneratedMedia.h"
#include "ScreenBench.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

constexpr int kFramesPerSecond = 30;
constexpr double kClipSeconds = 16; // longer than a run, so no loop falls into a count
constexpr int kWallWindows = 9;
constexpr double kWarmupMs = 2000;
constexpr double kCountMs = 6000;
constexpr double kGuardMs = 60000;

const std::vector<QRgb>& cycleColours() {
    static const std::vector<QRgb> colours = {qRgb(200, 40, 40),  qRgb(40, 200, 40),
                                              qRgb(40, 40, 200),  qRgb(200, 200, 40),
                                              qRgb(40, 200, 200), qRgb(200, 40, 200)};
    return colours;
}

// Frames that say which they are: the middle of each frame shows the colour of its place in the
// cycle. Flat clips cost the decoder next to nothing; real-content ones carry camera-like detail
// and motion everywhere else, so that decoding counts as it does with a person's videos.
QString generateCycleClip(const QString& folder, const QString& name, QSize size,
                          bool realContent) {
    QStringList marks;
    const int cycle = int(cycleColours().size());
    for (int k = 0; k < cycle; ++k) {
        const QString frames = QStringLiteral("eq(mod(n,%1),%2)").arg(cycle).arg(k);
        marks << (realContent
                      ? QStringLiteral("drawbox=x=iw/2-iw/8:y=ih/2-ih/8:w=iw/4:h=ih/4:t=fill:"
                                       "color=0x%1:enable='%2'")
                            .arg(QColor(cycleColours()[k]).name().mid(1), frames)
                      : paintFrames(QColor(cycleColours()[k]), frames));
    }
    MediaOptions options{.seconds = kClipSeconds,
                         .size = {64, 36},
                         .audio = false,
                         .framesPerSecond = kFramesPerSecond};
    if (realContent) {
        options.size = size;
        options.videoFilter = QStringLiteral("testsrc2=s=%1x%2:r=%3[content];[in][content]overlay,")
                                  .arg(size.width())
                                  .arg(size.height())
                                  .arg(kFramesPerSecond) +
                              marks.join(',');
    } else {
        // Painting whole frames costs ffmpeg far more than scaling small ones up.
        marks << QStringLiteral("scale=%1:%2:flags=neighbor").arg(size.width()).arg(size.height());
        options.videoFilter = marks.join(',');
    }
    return generateMedia(folder, name, options);
}

struct Count {
    std::vector<double> framesPerSecond; // one per window
    double cores = 0;                     // CPU seconds per second, all the processes together
    double sampleMs = 0;                  // how often each middle was read

    double perWindow() const {
        return std::accumulate(framesPerSecond.begin(), framesPerSecond.end(), 0.0) /
               double(framesPerSecond.size());
    }
};

double totalCpuSeconds(const std::vector<pid_t>& pids) {
    double total = 0;
    for (const pid_t pid : pids)
        total += cpuSeconds(pid);
    return total;
}

bool allPlaying(const Desktop& desktop, const std::vector<QPoint>& middles) {
    return std::all_of(middles.begin(), middles.end(), [&desktop](QPoint middle) {
        return matchColour(desktop.pixel(middle), cycleColours()) >= 0;
    });
}

// Once every middle shows the clips, and after a warm-up: the changes of colour at each.
Count countFrames(const Desktop& desktop, const std::vector<QPoint>& middles,
                  const std::vector<pid_t>& pids) {
    const double waitStartMs = monotonicMs();
    while (!allPlaying(desktop, middles)) {
        if (monotonicMs() - waitStartMs > kGuardMs) {
            std::fprintf(stderr, "frames: the clips did not show\n");
            std::exit(1);
        }
        sleepMs(20);
    }
    sleepMs(kWarmupMs);
    std::vector<int> shown(middles.size(), -1);
    std::vector<int> changes(middles.size(), 0);
    int passes = 0;
    const double cpuBefore = totalCpuSeconds(pids);
    const double startMs = monotonicMs();
    while (monotonicMs() - startMs < kCountMs) {
        for (size_t i = 0; i < middles.size(); ++i) {
            const int colour = matchColour(desktop.pixel(middles[i]), cycleColours());
            if (colour < 0)
                continue;
            changes[i] += shown[i] >= 0 && colour != shown[i];
            shown[i] = colour;
        }
        ++passes;
        sleepMs(2);
    }
    const double seconds = (monotonicMs() - startMs) / 1000;
    Count count;
    count.cores = (totalCpuSeconds(pids) - cpuBefore) / seconds;
    count.sampleMs = seconds * 1000 / passes;
    for (const int frames : changes)
        count.framesPerSecond.push_back(frames / seconds);
    return count;
}

QString programSettings(const QStringList& clips, bool wall) {
    return QStringLiteral("Videos=\"%1\"\nOption1=%2\nOption2=False\nOption3=%3\n"
                          "Number%20Of%20Videos=%4\nOption4=False\nOption5=True\n"
                          "Infinite%20Loop=1\nCheck1=0\nCheck2=1\nCheck4=0\n")
        .arg(clips.join(';'), wall ? "False" : "True", wall ? "True" : "False")
        .arg(clips.size());
}

Count programFullscreen(Desktop& desktop, const QString& clip) {
    const std::unique_ptr<ChildProcess> program =
        desktop.startProgramShow(programSettings({clip}, false));
    return countFrames(desktop, {desktop.screen().center()}, {program->pid()});
}

Count mpvFullscreen(Desktop& desktop, const QString& clip) {
    const std::unique_ptr<ChildProcess> mpv = desktop.startMpv({"--fs", "--loop-file=inf", clip});
    return countFrames(desktop, {desktop.screen().center()}, {mpv->pid()});
}

// The program's wall; `tiles` receives where its windows lie.
Count programWall(Desktop& desktop, const QStringList& clips, std::vector<QRect>& tiles) {
    const std::unique_ptr<ChildProcess> program =
        desktop.startProgramShow(programSettings(clips, true));
    const double startMs = monotonicMs();
    QStringList windows;
    while ((windows = windowsNamed("^Now playing ")).size() < kWallWindows) {
        if (monotonicMs() - startMs > kGuardMs) {
            std::fprintf(stderr, "frames: the program's wall did not open\n");
            std::exit(1);
        }
        sleepMs(200);
    }
    tiles.clear();
    std::vector<QPoint> middles;
    for (const QString& window : windows) {
        tiles.push_back(windowGeometry(window));
        middles.push_back(tiles.back().center());
    }
    return countFrames(desktop, middles, {program->pid()});
}

// One mpv per tile, each asked for the tile's place and size; read where each window really is.
Count mpvWall(Desktop& desktop, const QStringList& clips, const std::vector<QRect>& tiles) {
    std::vector<std::unique_ptr<ChildProcess>> players;
    std::vector<pid_t> pids;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const QRect& tile = tiles[i];
        players.push_back(desktop.startMpv(
            {QStringLiteral("--geometry=%1x%2+%3+%4")
                 .arg(tile.width())
                 .arg(tile.height())
                 .arg(tile.x())
                 .arg(tile.y()),
             "--no-border", "--loop-file=inf", clips[int(i)]}));
        pids.push_back(players.back()->pid());
    }
    std::vector<QPoint> middles;
    const double startMs = monotonicMs();
    for (size_t i = 0; i < players.size(); ++i) {
        QStringList windows;
        while ((windows = windowsOf(pids[i])).isEmpty()) {
            if (monotonicMs() - startMs > kGuardMs) {
                std::fprintf(stderr, "frames: an mpv window did not open\n");
                std::exit(1);
            }
            sleepMs(100);
        }
        const QRect placed = windowGeometry(windows.first());
        if (placed != tiles[i])
            std::printf("frames: mpv window %zu lies at %dx%d+%d+%d, the program's at %dx%d+%d+%d\n",
                        i + 1, placed.width(), placed.height(), placed.x(), placed.y(),
                        tiles[i].width(), tiles[i].height(), tiles[i].x(), tiles[i].y());
        middles.push_back(placed.center());
    }
    return countFrames(desktop, middles, pids);
}

void printRun(int round, const char* layout, const Count& program, const Count& mpv) {
    const auto range = [](const Count& count) {
        const auto [low, high] =
            std::minmax_element(count.framesPerSecond.begin(), count.framesPerSecond.end());
        return QStringLiteral("%1 to %2").arg(*low, 0, 'f', 1).arg(*high, 0, 'f', 1);
    };
    std::printf("frames: round %d, %s: program %.1f frames/s per window (%s), %.2f cores; "
                "mpv %.1f (%s), %.2f cores; read every %.1f/%.1f ms\n",
                round, layout, program.perWindow(), qPrintable(range(program)), program.cores,
                mpv.perWindow(), qPrintable(range(mpv)), mpv.cores, program.sampleMs,
                mpv.sampleMs);
    std::fflush(stdout);
}

struct Medians {
    double program, mpv, programCores, mpvCores;
};

Medians medians(const std::vector<Count>& program, const std::vector<Count>& mpv) {
    const auto of = [](const std::vector<Count>& counts, auto field) {
        std::vector<double> values;
        for (const Count& count : counts)
            values.push_back(field(count));
        return median(values);
    };
    const auto framesPerSecond = [](const Count& count) { return count.perWindow(); };
    const auto cores = [](const Count& count) { return count.cores; };
    return {of(program, framesPerSecond), of(mpv, framesPerSecond), of(program, cores),
            of(mpv, cores)};
}

void printMedians(const char* layout, const Medians& m) {
    std::printf("frames: %s, medians: program %.1f frames/s per window, mpv %.1f (ratio %.2f); "
                "CPU program %.2f cores, mpv %.2f (ratio %.2f)\n",
                layout, m.program, m.mpv, m.program / m.mpv, m.programCores, m.mpvCores,
                m.programCores / m.mpvCores);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = startBench(argc, argv);

    QTemporaryDir folder;
    struct Clips {
        const char* content;
        bool realContent;
        QString oneWindow;
        QStringList wall;
        std::vector<Count> programOne, mpvOne, programTiles, mpvTiles;
    };
    std::vector<Clips> sets;
    for (const bool realContent : {false, true}) {
        const char* content = realContent ? "real content" : "flat";
        const QString prefix = realContent ? "real-" : "flat-";
        Clips clips;
        clips.content = content;
        clips.realContent = realContent;
        clips.oneWindow =
            generateCycleClip(folder.path(), prefix + "full-hd.mp4", {1920, 1080}, realContent);
        clips.wall << generateCycleClip(folder.path(), prefix + "hd1.mp4", {1280, 720},
                                        realContent);
        if (clips.oneWindow.isEmpty() || clips.wall.first().isEmpty())
            return 1;
        for (int i = 2; i <= kWallWindows; ++i) {
            clips.wall << folder.filePath(prefix + QStringLiteral("hd%1.mp4").arg(i));
            QFile::copy(clips.wall.first(), clips.wall.last());
        }
        sets.push_back(std::move(clips));
    }

    Desktop desktop;
    std::printf("frames: %d frames/s clips, flat and with real content, counted over %.0f s "
                "after %.0f s of warm-up; against %s\n",
                kFramesPerSecond, kCountMs / 1000, kWarmupMs / 1000, qPrintable(describeMpv()));
    std::fflush(stdout);
    // mpv's wall takes the places of the program's, which the first round lays out first.
    std::vector<QRect> tiles;
    for (int round = 1; round <= rounds; ++round) {
        // Odd rounds run the program first, even rounds mpv, so that a change of load does not
        // hit one side only.
        const bool programFirst = round % 2 == 1;
        for (Clips& clips : sets) {
            const QString one = QStringLiteral("one window 1080p, %1").arg(clips.content);
            const QString wall = clips.realContent
                                     ? QStringLiteral("one window 720p, %1").arg(clips.content)
                                     : QStringLiteral("wall of 9 windows 720p, %1").arg(clips.content);
            const auto pair = [&](std::vector<Count>& program, std::vector<Count>& mpv,
                                  const auto& runProgram, const auto& runMpv) {
                if (programFirst) {
                    program.push_back(runProgram());
                    mpv.push_back(runMpv());
                } else {
                    mpv.push_back(runMpv());
                    program.push_back(runProgram());
                }
            };
            pair(clips.programOne, clips.mpvOne,
                 [&] { return programFullscreen(desktop, clips.oneWindow); },
                 [&] { return mpvFullscreen(desktop, clips.oneWindow); });
            printRun(round, qPrintable(one), clips.programOne.back(), clips.mpvOne.back());
            if (clips.realContent) {
                // Nine windows decoding camera-like 720p outrun this machine's software
                // renderer; one window shows what decoding costs at that size.
                pair(clips.programTiles, clips.mpvTiles,
                     [&] { return programFullscreen(desktop, clips.wall.first()); },
                     [&] { return mpvFullscreen(desktop, clips.wall.first()); });
            } else {
                pair(clips.programTiles, clips.mpvTiles,
                     [&] { return programWall(desktop, clips.wall, tiles); },
                     [&] { return mpvWall(desktop, clips.wall, tiles); });
            }
            printRun(round, qPrintable(wall), clips.programTiles.back(), clips.mpvTiles.back());
        }
    }
    double ratio = 1e9;
    for (const Clips& clips : sets) {
        const Medians one = medians(clips.programOne, clips.mpvOne);
        const Medians several = medians(clips.programTiles, clips.mpvTiles);
        printMedians(qPrintable(QStringLiteral("one window 1080p, %1").arg(clips.content)), one);
        printMedians(qPrintable(clips.realContent
                                    ? QStringLiteral("one window 720p, %1").arg(clips.content)
                                    : QStringLiteral("wall of 9 windows 720p, %1").arg(clips.content)),
                     several);
        std::printf("frames: CPU program/mpv, %s = %.2f (1080p), %.2f (720p)\n",
                    clips.content, one.programCores / one.mpvCores,
                    several.programCores / several.mpvCores);
        ratio = std::min({ratio, one.program / one.mpv, several.program / several.mpv});
    }
    std::printf("frames: program/mpv = %.2f\n", ratio);
    return 0;
}
