#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Keeps a top-level window's outer edges, the window manager's frame included, on a rectangle.
// An X11 window manager makes its frame known (_NET_FRAME_EXTENTS) only after it has taken the
// window over, so a placement made before then is made again as soon as the frame changes.
class OuterPlacement : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit OuterPlacement(QWidget* window);

    // `outer` in pixels. Holds from now on while the window is neither maximised, minimised nor
    // fullscreen.
    void place(const QRect& outer);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QMargins frame() const;
    void placeAgainIfFrameChanged();

    QWidget* m_window;
    QRect m_outer;
    QMargins m_placedFrame; // the frame the last placement allowed for
    bool m_watching = false;
    bool m_checkQueued = false;
};
