#pragma once

#include <QColor>
#include <QProcess>
#include <QStringList>
#include <functional>
#include <optional>

// Waits up to a hang guard for a process to end, and kills it if it has not: whether it ended.
bool endsWithin(QProcess& process, int milliseconds);

// Runs xdotool on the test's display; what it printed, line by line, or nothing when it failed.
std::optional<QStringList> xdotool(const QStringList& arguments);
// The visible windows whose names match `pattern`, once `wanted` holds for them; nothing after
// `milliseconds`. xdotool's search fails now and then while other windows come and go, and when
// it finds none, so it is asked again rather than trusted once.
std::optional<QStringList>
waitForWindowsNamed(const QString& pattern, const std::function<bool(const QStringList&)>& wanted,
                    int milliseconds = 60000);
// The first visible window whose name matches `pattern`, once there is one.
std::optional<QString> waitForWindowNamed(const QString& pattern, int milliseconds = 60000);

// Makes `window` the active window and waits until it is: one that comes up later may take the
// focus from it, so it is asked again until it holds.
bool activateWindow(const QString& window, int milliseconds = 60000);
// The colour the screen shows in the middle of `window`, where a player window's picture is.
QColor colourInMiddleOf(const QString& window);

// The program binary itself, started as a person starts it, on the test's display, with the
// settings the environment points at.
class RunningProgram {
public:
    explicit RunningProgram(const QProcessEnvironment& environment);
    // Another binary of the program, an installed one.
    RunningProgram(const QProcessEnvironment& environment, const QString& program);
    ~RunningProgram();

    // Starts the program and waits until its main window is on screen.
    bool start(const QStringList& arguments = {});
    // Clicks "Start Slideshow" in the main window, as a person does.
    bool clickStartSlideshow();

    QProcess& process() { return m_process; }
    // What the program has written to stderr so far; it is passed on to the test's too.
    QString errorOutput();
    QString mainWindow() const { return m_mainWindow; }

private:
    QProcess m_process;
    QString m_program;
    QString m_mainWindow; // xdotool's window id
    QByteArray m_errorOutput;
};
