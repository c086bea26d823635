#pragma once

#include <QCursor>
#include <QObject>
#include <QString>
#include <optional>

class QWidget;

// A window's one pointer setting: default, busy or the custom hand. Moving over a watched
// control sets that control's pointer, but a busy pointer stays until the long operation that
// set it clears it.
class WindowPointer : public QObject {
    Q_OBJECT
public:
    enum Value { Default = 0, Busy = 11, Custom = 99 };

    explicit WindowPointer(QWidget* window);

    int value() const { return m_value; }
    bool isBusy() const { return m_value == Busy; }
    void setValue(int value);
    void setCustomCursor(const QCursor& cursor);
    const QCursor& customCursor() const { return m_custom; }

    // Entering `control` sets `hoverValue` unless the pointer is busy.
    void watch(QWidget* control, Value hoverValue);

    // The cursor in a .cur or .ico file, with the hot spot the file names.
    static std::optional<QCursor> loadCursorFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The innermost watched control at `position` within `watched`, or `watched` itself.
    static QWidget* watchedAt(QWidget* watched, const QPoint& position);

    QWidget* m_window;
    int m_value = Default;
    QCursor m_custom;
};

// Runs a long operation under the busy pointer and restores the default one after it.
class BusyPointer {
public:
    explicit BusyPointer(WindowPointer& pointer) : m_pointer(pointer) {
        m_pointer.setValue(WindowPointer::Busy);
    }
    ~BusyPointer() { m_pointer.setValue(WindowPointer::Default); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    WindowPointer& m_pointer;
};
