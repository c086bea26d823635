/*
 * Runs xdotool as a child process with timeouts, and polls it until windows appear or take the
 * focus. RunningProgram starts the program binary under a given environment and waits for a window
 * with the main title. It keeps that window's id for later clicks and collects everything the
 * program writes to stderr.
 */
#include "RunningProgram.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <cstdio>

bool endsWithin(QProcess& process, int milliseconds) {
    // Returns true when the process ended by itself. When it is killed after the timeout, the
    // result is false.
    if (process.waitForFinished(milliseconds))
        return true;
    process.kill();
    process.waitForFinished();
    return false;
}

std::optional<QStringList> xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash or a non-zero exit all give nullopt, so a search that fails comes back as
    // nullopt and not as an empty list.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return std::nullopt;
    // SkipEmptyParts drops the empty piece after the last newline, so "12\n34\n" becomes {"12",
    // "34"}.
    return QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

std::optional<QStringList>
waitForWindowsNamed(const QString& pattern, const std::function<bool(const QStringList&)>& wanted,
                    int milliseconds) {
    QStringList windows;
    const bool found = QTest::qWaitFor(
        [&] {
            const std::optional<QStringList> seen =
                xdotool({"search", "--onlyvisible", "--name", pattern});
            // The assignment keeps the list that was last seen, so the list returned is the one
            // that satisfied `wanted`. A failed search only means the next poll tries again.
            return seen && wanted(windows = *seen);
        },
        milliseconds);
    return found ? std::optional(windows) : std::nullopt;
}

std::optional<QString> waitForWindowNamed(const QString& pattern, int milliseconds) {
    const std::optional<QStringList> windows = waitForWindowsNamed(
        pattern, [](const QStringList& found) { return !found.isEmpty(); }, milliseconds);
    // Returns the first match, in xdotool's order.
    return windows ? std::optional(windows->first()) : std::nullopt;
}

bool activateWindow(const QString& window, int milliseconds) {
    return QTest::qWaitFor(
        [&] {
            const std::optional<QStringList> now = xdotool({"getactivewindow"});
            // value(0) gives an empty string for an empty list, so there is no out-of-range
            // access.
            if (now && now->value(0) == window)
                return true;
            // The result is ignored, because the next poll checks the active window again.
            xdotool({"windowactivate", "--sync", window});
            return false;
        },
        milliseconds);
}

QColor colourInMiddleOf(const QString& window) {
    const QStringList shell =
        xdotool({"getwindowgeometry", "--shell", window}).value_or(QStringList());
    const auto value = [&shell](const char* name) {
        const QStringList found =
            shell.filter(QRegularExpression(QStringLiteral("^%1=").arg(name)));
        // A missing key gives -1. For example, X=100 and WIDTH=640 put the middle at x = 420.
        return found.isEmpty() ? -1 : found.first().section('=', 1).toInt();
    };
    const QPoint middle(value("X") + value("WIDTH") / 2, value("Y") + value("HEIGHT") / 2);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, middle.x(), middle.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

RunningProgram::RunningProgram(const QProcessEnvironment& environment)
    : RunningProgram(environment, QStringLiteral(KV_PROGRAM)) {}

RunningProgram::RunningProgram(const QProcessEnvironment& environment, const QString& program)
    : m_program(program) {
    // SeparateChannels keeps stderr apart from stdout, so errorOutput collects only stderr.
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

QString RunningProgram::errorOutput() {
    // QProcess reads its pipes from the event loop.
    QCoreApplication::processEvents();
    const QByteArray more = m_process.readAllStandardError();
    // Passes on only the bytes that are new, while m_errorOutput keeps them all, so each call
    // returns everything written since the start.
    std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
    m_errorOutput += more;
    return QString::fromLocal8Bit(m_errorOutput);
}

RunningProgram::~RunningProgram() {
    // A program that has already exited needs no kill.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

bool RunningProgram::start(const QStringList& arguments) {
    m_process.start(m_program, arguments);
    if (!m_process.waitForStarted())
        return false;
    // A long rebuild at start-up shows its progress after the name.
    const std::optional<QString> window = waitForWindowNamed(QStringLiteral("^Kestrelview( - |$)"));
    if (!window)
        return false;
    m_mainWindow = *window;
    return true;
}

bool RunningProgram::clickStartSlideshow() {
    // One command line, whose move the server takes before the click. Not --sync: when the
    // pointer is there already (a show left it on the button) xdotool waits some 15 s for a
    // motion that never comes.
    return xdotool({"mousemove", "--window", m_mainWindow, "796", "344", "click", "1"}).has_value();
}
