#pragma once

#include <QProcess>

// openbox on the test's display, for as long as this lives.
class WindowManager {
public:
    WindowManager() { m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}); }
    ~WindowManager() {
        m_process.terminate();
        m_process.waitForFinished();
    }
    bool started() { return m_process.waitForStarted(); }
    // openbox publishes its desktops once it has taken the screen over, before it manages any
    // window.
    static bool manages() {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("get_num_desktops")});
        return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit &&
               xdotool.exitCode() == 0;
    }

private:
    QProcess m_process;
};
