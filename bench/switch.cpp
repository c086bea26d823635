// How fast one headless MpvPlayer goes through a show of short clips, against the mpv command
// playing the same files, and how much CPU a still picture costs in each.
//   ./dev bench switch [ROUNDS]
#include "GeneratedMedia.h"
#include "platform/MpvPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kClips = 30;
constexpr double kStillSeconds = 10;

double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Plays the items one after another, the next one set when the last has come to rest.
double playThroughPlayer(const QStringList& items, double pictureSeconds = 5) {
    QElapsedTimer wall;
    wall.start();
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    player.setPictureDuration(pictureSeconds);
    QEventLoop loop;
    int next = 0;
    QObject::connect(&player, &MediaPlayer::PlayStateChange, &loop, [&](int state) {
        if (state != PlayStateStopped && state != PlayStateReady)
            return;
        if (next < items.count())
            player.setURL(items[next++]);
        else
            loop.quit();
    });
    player.setURL(items[next++]);
    loop.exec();
    return wall.elapsed() / 1000.0;
}

double playThroughMpv(const QStringList& arguments) {
    QElapsedTimer wall;
    wall.start();
    QProcess mpv;
    mpv.start(QStringLiteral("mpv"),
              QStringList{"--no-config", "--vo=null", "--ao=null", "--really-quiet"} << arguments);
    if (!mpv.waitForFinished(600000) || mpv.exitCode() != 0)
        qFatal("mpv failed: %s", qPrintable(mpv.readAllStandardError()));
    return wall.elapsed() / 1000.0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.count() / 2;
    return values.count() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir dir;
    const QString first = generateMedia(dir.path(), "clip01.mp4");
    const QString still = generateMedia(dir.path(), "still.png");
    if (first.isEmpty() || still.isEmpty())
        qFatal("could not make the media");
    QStringList clips = {first};
    for (int i = 2; i <= kClips; ++i) {
        clips << dir.filePath(QString::asprintf("clip%02d.mp4", i));
        QFile::copy(first, clips.last());
    }

    double before = cpuSeconds(RUSAGE_SELF);
    playThroughPlayer({still}, kStillSeconds);
    const double playerCpu = cpuSeconds(RUSAGE_SELF) - before;
    before = cpuSeconds(RUSAGE_CHILDREN);
    playThroughMpv({QString("--image-display-duration=%1").arg(kStillSeconds), still});
    const double mpvCpu = cpuSeconds(RUSAGE_CHILDREN) - before;
    std::printf("still picture for %g s, CPU seconds: player %.3f, mpv %.3f\n", kStillSeconds,
                playerCpu, mpvCpu);
    std::fflush(stdout);

    QList<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        const double player = playThroughPlayer(clips);
        const double mpv = playThroughMpv(clips);
        ratios << player / mpv;
        std::printf("round %d, %d clips of 1 s, wall seconds: player %.3f, mpv %.3f\n", round,
                    kClips, player, mpv);
        std::fflush(stdout);
    }
    std::printf("switch: player/mpv = %.3f\n", median(ratios));
    std::fflush(stdout);
    return 0;
}
