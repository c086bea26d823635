#pragma once

#include <QObject>
#include <QTimer>

class PlayerWindow;
class QWidget;
class SettingsStore;

// While the password lock is on, a show window that the window manager minimises or hides (its
// minimise button, an iconify key, "show desktop") comes back at once: nobody at the screen may
// put a locked show out of sight. A window the program itself hides or closes stays away, and
// with the lock off the window manager has its way.
class LockKeepsOnScreen : public QObject {
    Q_OBJECT
public:
    LockKeepsOnScreen(PlayerWindow* window, const SettingsStore& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shown by the program, but minimised or unmapped by the window manager.
    bool putAway() const;
    void restore();

    QWidget* m_window;
    const SettingsStore& m_settings;
    QTimer m_restore;
    bool m_closed = false;
    bool m_exposed = false; // as the window system last told
};
