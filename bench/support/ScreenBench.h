#pragma once

// What the screen benchmarks share: a virtual display with a window manager, the program and mpv
// started as a person starts them, pixels read back from the screen, CPU time from /proc.

#include "RunningProgram.h"
#include "TempSettings.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

// Starts this benchmark again under a virtual 1920x1080 display of its own, unless it already runs
// under one; there it returns the rounds the command line asks for (3 by default), and numbers
// print with a "." from then on.
int startBench(int argc, char** argv);

// A process this benchmark started; ended (SIGTERM, then SIGKILL) when it goes.
class ChildProcess {
public:
    // `environment` holds "NAME=value" entries added to this process's own.
    explicit ChildProcess(const QStringList& command, const QStringList& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    void stop();

private:
    pid_t m_pid = -1;
};


// The visible windows whose title matches `pattern`, or that belong to `pid`.
QStringList windowsNamed(const QString& pattern);
QStringList windowsOf(pid_t pid);
// Where a window's inside lies on the screen.
QRect windowGeometry(const QString& window);

// The command that starts mpv the same way in every run; `describeMpv` says how, for the output.
QStringList mpvCommand();
QString describeMpv();

// The desktop of one benchmark run: openbox, a runtime folder with no sound server, the screen.
class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The program with a settings file holding `settingsLines` (of its [Kestrelview] group),
    // once its main window shows and Start Slideshow has been clicked.
    std::unique_ptr<ChildProcess> startProgramShow(const QString& settingsLines);
    std::unique_ptr<ChildProcess> startMpv(const QStringList& arguments);

    QRgb pixel(QPoint where) const;
    QRect screen() const;

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_cache;
    std::unique_ptr<ChildProcess> m_windowManager;
    struct _XDisplay* m_display = nullptr;
};

// An ffmpeg filter that paints whole frames in `colour` where `frames` (an expression of the
// frame number n) holds, so that the screen tells which frame it shows.
QString paintFrames(const QColor& colour, const QString& frames);
// Which of `palette` a pixel read from the screen shows (scaling and the video's colour
// conversion move it a little), or -1 for none.
int matchColour(QRgb seen, const std::vector<QRgb>& palette);

double monotonicMs();
void sleepMs(double milliseconds);
// User and system CPU seconds that a running process has used.
double cpuSeconds(pid_t pid);
// The most resident memory a running process has held, in MiB.
double peakResidentMb(pid_t pid);
double median(std::vector<double> values);
