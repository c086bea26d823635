// Measures a fullscreen show, in order and played once, of 30 one-second clips through the
// libmpv player against the same clips set one after another on the player alone in the same
// window, alternating, several times each; and the CPU time the process uses over 10 s while a
// picture is shown, in a running show and by the player alone. Runs itself under Xvfb.
#include "MainWindowFixture.h"
#include "GeneratedMedia.h"
#include "platform/ControlValues.h"
#include "platform/ListView.h"
#include "platform/MpvPlayer.h"
#include "player/FullscreenPlayerWindow.h"
#include "medialist/MediaListController.h"
#include "slideshow/SlideshowController.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kClips = 30;
constexpr int kRuns = 3;
constexpr int kPictureMilliseconds = 10000;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Starts this program again under a virtual display of its own.
int runUnderXvfb(char** argv) {
    qputenv("KV_SHOW_BENCH_UNDER_XVFB", "1");
    qputenv("QT_QPA_PLATFORM", "xcb");
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                            const_cast<char*>("-s"), const_cast<char*>("-screen 0 1920x1080x24")};
    for (char** arg = argv; *arg; ++arg)
        args.push_back(*arg);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

struct Bench {
    MainWindowFixture fx;
    MainWindow* form = nullptr;
    std::function<void(MediaPlayer*)> onNewPlayer;

    Bench() {
        fx.createPlayer = [this](QWidget* parent) {
            auto* player = new MpvPlayer(parent);
            if (onNewPlayer)
                onNewPlayer(player);
            return player;
        };
        form = &fx.load();
        SetOptionValue(form->fullscreenModeOption, true);
        SetOptionValue(form->inOrderOption, true);
        for (QCheckBox* box : {form->randomStartCheck, form->loopCheck, form->playLengthCheck})
            SetCheckValue(box, 0);
        SetCheckValue(form->muteCheck, 1);
    }

    void setPlayList(const QStringList& paths) {
        form->fileList->clearItems();
        form->fileList->addItems(paths);
        form->mediaLists().rebuildPlayList();
    }

    // Start Slideshow, served until the show is over.
    void runShow() {
        QEventLoop loop;
        QObject::connect(&form->slideshow(), &SlideshowController::showRunningChanged, &loop,
                         [&loop](bool running) {
                             if (!running)
                                 loop.quit();
                         });
        form->startButton->click();
        if (form->slideshow().isShowRunning())
            loop.exec();
    }

    // The show's own window, set up as the show sets it up for an item.
    std::unique_ptr<FullscreenPlayerWindow> playerAloneWindow() {
        auto window = std::make_unique<FullscreenPlayerWindow>(form->services());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        window->setBlackBackground();
        window->setWindowState(Qt::WindowMaximized);
        MediaPlayer* player = window->player;
        player->setStretchToFit(true);
        player->setWindowlessVideo(true);
        player->setVolume(0);
        player->setMute(true);
        player->setUiMode(QStringLiteral("none"));
        return window;
    }

    double showSeconds(const QStringList& clips) {
        setPlayList(clips);
        QElapsedTimer clock;
        clock.start();
        runShow();
        return clock.nsecsElapsed() / 1e9;
    }

    // The next clip is given when the one before has come to rest.
    double playerAloneSeconds(const QStringList& clips) {
        QElapsedTimer clock;
        clock.start();
        const std::unique_ptr<FullscreenPlayerWindow> window = playerAloneWindow();
        MediaPlayer* player = window->player;
        QEventLoop loop;
        int next = 0;
        auto playNext = [&] {
            if (next == clips.size())
                loop.quit();
            else
                player->setURL(clips[next++]);
        };
        QObject::connect(player, &MediaPlayer::PlayStateChange, &loop, [&](int state) {
            if (state == PlayStateStopped || state == PlayStateReady)
                playNext();
        });
        playNext();
        loop.exec();
        return clock.nsecsElapsed() / 1e9;
    }

    // CPU seconds over the measured span, from the moment `player` shows the picture.
    static void measureOnceShowing(MediaPlayer* player, double& cpu,
                                   const std::function<void()>& done) {
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [=, &cpu](int state) {
            if (state != PlayStatePlaying)
                return;
            const double before = cpuSeconds();
            QTimer::singleShot(kPictureMilliseconds, player, [=, &cpu] {
                cpu = cpuSeconds() - before;
                done();
            });
        });
    }

    double showPictureCpu(const QString& picture) {
        setPlayList({picture});
        form->pictureTimeEdit->setText(QString::number(kPictureMilliseconds / 1000 + 5));
        double cpu = 0;
        onNewPlayer = [this, &cpu](MediaPlayer* player) {
            measureOnceShowing(player, cpu, [this] { form->slideshow().requestStop(); });
        };
        runShow();
        onNewPlayer = nullptr;
        return cpu;
    }

    double playerAlonePictureCpu(const QString& picture) {
        const std::unique_ptr<FullscreenPlayerWindow> window = playerAloneWindow();
        MediaPlayer* player = window->player;
        double cpu = 0;
        QEventLoop loop;
        measureOnceShowing(player, cpu, [&loop] { loop.quit(); });
        player->setPictureDuration(kPictureMilliseconds / 1000 + 5);
        player->setURL(picture);
        loop.exec();
        return cpu;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("KV_SHOW_BENCH_UNDER_XVFB"))
        return runUnderXvfb(argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    QTemporaryDir media;
    QStringList clips;
    for (int i = 0; i < kClips; ++i) {
        const QColor colour = QColor::fromHsv(i * 360 / kClips, 255, 255);
        clips << generateMedia(media.path(), QStringLiteral("clip%1.mp4").arg(i + 1),
                               {.seconds = 1, .colour = colour});
        if (clips.last().isEmpty())
            return 1;
    }
    const QString picture = generateMedia(media.path(), "still.png", {.size = {1280, 720}});
    if (picture.isEmpty())
        return 1;

    Bench bench;
    std::vector<double> ratios;
    for (int run = 1; run <= kRuns; ++run) {
        const double show = bench.showSeconds(clips);
        const double alone = bench.playerAloneSeconds(clips);
        ratios.push_back(show / alone);
        std::printf("show: run %d: slideshow %.3f s, player alone %.3f s\n", run, show, alone);
        std::fflush(stdout);
    }
    const double showCpu = bench.showPictureCpu(picture);
    const double aloneCpu = bench.playerAlonePictureCpu(picture);
    std::printf("show: CPU over %d s showing a picture: slideshow %.3f s, player alone %.3f s\n",
                kPictureMilliseconds / 1000, showCpu, aloneCpu);
    std::printf("show: slideshow/player = %.3f\n", median(ratios));
    return 0;
}
