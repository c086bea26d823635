#pragma once

#include <QCursor>
#include <QObject>
#include <QTimer>
#include <chrono>

class QWidget;

// Hides the pointer over a window once it has rested there for a while, and shows it again as
// soon as it moves. Motion is watched on the window's native surface, which sees every move
// over the window whichever child lies under the pointer.
class IdlePointerHider : public QObject {
    Q_OBJECT
public:
    IdlePointerHider(QWidget* window, std::chrono::milliseconds rest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hide();
    void wake();

    QWidget* m_window;
    QTimer m_rest;
    bool m_hiding = false;
    bool m_hadCursor = false; // the window had a cursor of its own before it was hidden
    QCursor m_cursor;
};
