/*
 * Keeps one pointer value per window and applies it as the window's cursor. Each watched control
 * carries its hover value in a dynamic property, and this object, installed as their event filter,
 * switches the value on Enter and MouseMove unless it is Busy. BusyPointer sets and clears Busy
 * around long work. loadCursorFile stands apart: it reads a cursor image with its hot spot.
 */
#include "platform/WindowPointer.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QtEndian>

namespace {
const char* const kHoverProperty = "kestrelviewHoverPointer";
}

WindowPointer::WindowPointer(QWidget* window) : QObject(window), m_window(window) {
    watch(window, Default);
}

// Any value other than Busy or Custom, including one outside the enum, unsets the cursor so the
// window shows its default.
void WindowPointer::setValue(int value) {
    m_value = value;
    switch (value) {
    case Busy:
        m_window->setCursor(Qt::WaitCursor);
        break;
    case Custom:
        m_window->setCursor(m_custom);
        break;
    default:
        m_window->unsetCursor();
        break;
    }
}

void WindowPointer::setCustomCursor(const QCursor& cursor) {
    m_custom = cursor;
    // A new custom cursor shows at once only while Custom is the current value; otherwise it waits
    // for the next setValue(Custom).
    if (m_value == Custom)
        setValue(Custom);
}

void WindowPointer::watch(QWidget* control, Value hoverValue) {
    control->setProperty(kHoverProperty, static_cast<int>(hoverValue));
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool WindowPointer::eventFilter(QObject* watched, QEvent* event) {
    const bool over = event->type() == QEvent::Enter || event->type() == QEvent::MouseMove;
    if (over && !isBusy()) {
        QObject* under = watched;
        // A move that a control ignores goes on to its parent: the watched control under the
        // pointer decides, not the parent, or the parent's pointer would replace the control's.
        if (event->type() == QEvent::MouseMove)
            under = watchedAt(static_cast<QWidget*>(watched),
                              static_cast<QMouseEvent*>(event)->position().toPoint());
        const int hover = under->property(kHoverProperty).toInt();
        if (hover != m_value)
            setValue(hover);
    }
    return QObject::eventFilter(watched, event);
}

QWidget* WindowPointer::watchedAt(QWidget* watched, const QPoint& position) {
    // Walks up from the deepest child under the point and stops at the watched control, so the
    // first widget with the property is the innermost watched one.
    for (QWidget* widget = watched->childAt(position); widget && widget != watched;
         widget = widget->parentWidget()) {
        if (widget->property(kHoverProperty).isValid())
            return widget;
    }
    return watched;
}

std::optional<QCursor> WindowPointer::loadCursorFile(const QString& path) {
    QImageReader reader(path);
    if (!reader.canRead())
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A hot spot of -1 leaves QCursor to place it at the image's centre, as for an .ico.
    int hotX = -1;
    int hotY = -1;
    // A .cur directory entry keeps the hot spot where an .ico keeps its colour planes.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(14);
        // The type field at offset 2 is 2 for a cursor and 1 for an icon; the first directory
        // entry starts at offset 6, so offsets 10 and 12 hold its hot spot x and y.
        if (head.size() == 14 && qFromLittleEndian<quint16>(head.constData() + 2) == 2) {
            hotX = qFromLittleEndian<quint16>(head.constData() + 10);
            hotY = qFromLittleEndian<quint16>(head.constData() + 12);
        }
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}
