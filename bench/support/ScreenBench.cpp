/*
 * Gives the screen benchmarks their shared machinery: startBench restarts the benchmark under
 * xvfb-run, and only the restarted copy goes on to build a Desktop, since a Desktop needs that
 * display. A Desktop opens the display, empties the sound-server environment and starts openbox.
 * It also launches the program or mpv as ChildProcess children, which inherit that environment.
 * Pixels read back from the root window are mapped to palette indexes by matchColour. /proc
 * readings give a child's CPU time and peak memory.
 */
#include "ScreenBench.h"

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

constexpr const char* kUnderDisplayVariable = "KV_BENCH_UNDER_XVFB";
// Where Start Slideshow lies in the main window.
constexpr const char* kStartButtonX = "796";
constexpr const char* kStartButtonY = "344";

// Ends the whole benchmark with status 1 after a message on stderr, so no caller has to handle a
// failure.
[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench: %s\n", qPrintable(what));
    std::exit(1);
}

// True once a window manager has announced itself on the root window.
bool windowManagerRunning(Display* display) {
    // With only-if-exists set, this returns None while no client has created the atom yet, which
    // means no window manager has run.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads at most one long; any item in the property means a window manager has set it on the
    // root window.
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                       &type, &format, &items, &left, &data);
    if (data)
        XFree(data);
    return items > 0;
}

} // namespace

int startBench(int argc, char** argv) {
    // The variable is inherited through execvp, so the restarted copy skips this branch.
    if (!qEnvironmentVariableIsSet(kUnderDisplayVariable)) {
        qputenv(kUnderDisplayVariable, "1");
        qputenv("QT_QPA_PLATFORM", "xcb");
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"),
                                const_cast<char*>("-screen 0 1920x1080x24")};
        for (char** arg = argv; *arg; ++arg)
            args.push_back(*arg);
        args.push_back(nullptr);
        // Returns only when xvfb-run cannot be started.
        execvp("xvfb-run", args.data());
        fail(QStringLiteral("cannot start xvfb-run"));
    }
    std::setlocale(LC_NUMERIC, "C");
    // atoi gives 0 for text that is not a number, so "abc" or "0" yield 1 round; with no argument
    // the count is 3.
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
}

ChildProcess::ChildProcess(const QStringList& command, const QStringList& environment) {
    // Arguments and environment entries share one store, and pointers into it are taken only once
    // it is complete; argumentCount marks where the environment part begins.
    std::vector<QByteArray> storage;
    for (const QString& piece : command)
        storage.push_back(piece.toLocal8Bit());
    const size_t argumentCount = storage.size();
    for (const QString& entry : environment)
        storage.push_back(entry.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (size_t i = 0; i < storage.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(storage[i].data());
    // This process's environment follows the added entries, including the variables that Desktop
    // changes.
    for (char** entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // The first of two equal names wins in getenv, so the added entries come first.
    if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        fail(QStringLiteral("cannot start %1").arg(command.first()));
}

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::running() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    // A result of 0 means the child still runs; otherwise it has been reaped or cannot be waited
    // for, and the pid is dropped so later calls return false at once.
    if (waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_pid = -1;
    return false;
}

void ChildProcess::stop() {
    if (!running())
        return;
    kill(m_pid, SIGTERM);
    // Waits up to 20 s for SIGTERM to work, polling every 20 ms, before SIGKILL and a blocking
    // wait.
    const double deadline = monotonicMs() + 20000;
    while (running() && monotonicMs() < deadline)
        sleepMs(20);
    if (running()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

QStringList windowsNamed(const QString& pattern) {
    return xdotool({"search", "--onlyvisible", "--name", pattern}).value_or(QStringList());
}

QStringList windowsOf(pid_t pid) {
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
        .value_or(QStringList());
}

QRect windowGeometry(const QString& window) {
    QRect geometry;
    // Parses xdotool's NAME=value lines, for example WIDTH=1920. moveLeft and moveTop keep the
    // size and setWidth and setHeight keep the position, so line order does not matter. With no
    // output the result is a null QRect.
    for (const QString& line :
         xdotool({"getwindowgeometry", "--shell", window}).value_or(QStringList())) {
        const int value = line.section('=', 1).toInt();
        const QString name = line.section('=', 0, 0);
        if (name == "X")
            geometry.moveLeft(value);
        else if (name == "Y")
            geometry.moveTop(value);
        else if (name == "WIDTH")
            geometry.setWidth(value);
        else if (name == "HEIGHT")
            geometry.setHeight(value);
    }
    return geometry;
}

QStringList mpvCommand() {
    // No on-screen controls or messages: the program shows none over its pictures either.
    return {"mpv",      "--no-config", "--really-quiet", "--vo=gpu", "--gpu-sw=yes",
            "--osc=no", "--osd-level=0"};
}

QString describeMpv() {
    return QStringLiteral("mpv with --vo=gpu, OpenGL on Mesa's software renderer as the program "
                          "uses it (mpv's default output here would be sdl, as gpu refuses a "
                          "software renderer unless told): ") +
           mpvCommand().mid(1).join(' ');
}

Desktop::Desktop() {
    if (!m_runtime.isValid())
        fail(QStringLiteral("no temporary folder"));
    // No sound server: neither player should find one, whatever the machine runs.
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qunsetenv("PULSE_SERVER");
    qunsetenv("PIPEWIRE_REMOTE");
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        fail(QStringLiteral("cannot open the display"));
    m_windowManager = std::make_unique<ChildProcess>(QStringList{"openbox"});
    // openbox gets up to 20 s to announce itself, checked every 50 ms.
    const double deadline = monotonicMs() + 20000;
    while (!windowManagerRunning(m_display)) {
        if (monotonicMs() > deadline)
            fail(QStringLiteral("openbox did not start"));
        sleepMs(50);
    }
}

Desktop::~Desktop() {
    // The window manager is stopped while the display connection is still open.
    m_windowManager.reset();
    XCloseDisplay(m_display);
}

std::unique_ptr<ChildProcess> Desktop::startProgramShow(const QString& settingsLines) {
    // Each call replaces the settings and the cache folder, so the previous run's cache directory
    // is removed.
    m_settings = std::make_unique<TempSettings>();
    m_settings->writeRaw(settingsLines);
    // Every run decodes its photos anew, as on the first show of a person's new photos.
    m_cache = std::make_unique<QTemporaryDir>();
    auto program = std::make_unique<ChildProcess>(
        QStringList{QStringLiteral(KV_PROGRAM)},
        QStringList{QStringLiteral("XDG_CONFIG_HOME=") + m_settings->folder(),
                    QStringLiteral("XDG_CACHE_HOME=") + m_cache->path()});
    const std::optional<QString> mainWindow =
        waitForWindowNamed(QStringLiteral("^Kestrelview( - |$)"));
    if (!mainWindow)
        fail(QStringLiteral("the program's main window did not show"));
    // Start Slideshow, as a person clicks it.
    if (!xdotool({"mousemove", "--sync", "--window", *mainWindow, kStartButtonX,
                  kStartButtonY}) ||
        !xdotool({"click", "1"}))
        fail(QStringLiteral("cannot click Start Slideshow"));
    return program;
}

std::unique_ptr<ChildProcess> Desktop::startMpv(const QStringList& arguments) {
    return std::make_unique<ChildProcess>(mpvCommand() + arguments);
}

QRgb Desktop::pixel(QPoint where) const {
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), where.x(), where.y(), 1, 1,
                              AllPlanes, ZPixmap);
    if (!image)
        fail(QStringLiteral("cannot read the screen"));
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // The virtual display is 24-bit TrueColor: red, green, blue from the high byte down.
    return qRgb(int(value >> 16) & 0xff, int(value >> 8) & 0xff, int(value) & 0xff);
}

QRect Desktop::screen() const {
    const int number = DefaultScreen(m_display);
    // Under startBench's display this is 1920x1080.
    return {0, 0, DisplayWidth(m_display, number), DisplayHeight(m_display, number)};
}

QString paintFrames(const QColor& colour, const QString& frames) {
    // name() gives "#rrggbb" and the '#' is dropped, so red gives color=0xff0000; the enable
    // expression limits the filled box to the chosen frames.
    return QStringLiteral("drawbox=x=0:y=0:w=iw:h=ih:t=fill:color=0x%1:enable='%2'")
        .arg(colour.name().mid(1), frames);
}

int matchColour(QRgb seen, const std::vector<QRgb>& palette) {
    constexpr int kTolerance = 40;
    // Returns the first palette entry within 40 on every channel, so the order of entries decides
    // between near colours. For example, (230, 20, 10) matches (255, 0, 0), with differences of
    // 25, 20 and 10.
    for (size_t i = 0; i < palette.size(); ++i) {
        const QRgb wanted = palette[i];
        if (std::abs(qRed(seen) - qRed(wanted)) <= kTolerance &&
            std::abs(qGreen(seen) - qGreen(wanted)) <= kTolerance &&
            std::abs(qBlue(seen) - qBlue(wanted)) <= kTolerance)
            return int(i);
    }
    return -1;
}

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A monotonic clock, so changes to the wall clock do not distort deadlines or spans.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void sleepMs(double milliseconds) {
    // For example, 1.5 ms becomes 1 500 000 ns, that is 0 s and 1 500 000 ns.
    const auto nanoseconds = static_cast<long long>(milliseconds * 1e6);
    const timespec span{time_t(nanoseconds / 1000000000), long(nanoseconds % 1000000000)};
    nanosleep(&span, nullptr);
}

double cpuSeconds(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The name in parentheses may hold blanks; the fields after it are plain numbers.
    const QByteArray text = stat.readAll();
    // Skipping ") " leaves the state field at index 0, so indexes 11 and 12 are utime and stime.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    if (fields.size() < 13)
        return 0;
    // Clock ticks to seconds; for example, 250 + 50 ticks at 100 per second give 3.0 s.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double peakResidentMb(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmHWM:    123456 kB": the most memory the process has held at once.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An even count averages the two middle values, so {1, 2, 3, 4} gives 2.5; an empty list gives
    // 0.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
