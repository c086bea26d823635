/*
 * Checks that WindowPointer takes, on each Enter event, the pointer kind that watch gave the
 * entered widget. While a BusyPointer lives, the window shows the wait cursor and isBusy holds,
 * whatever is entered. Once the BusyPointer is gone, the value is Default and the cursor is the
 * arrow.
 */
#include "platform/WindowPointer.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

class WindowPointerTest : public QObject {
    Q_OBJECT
private slots:
    void hoverSetsThePointerUnlessItIsBusy() {
        QWidget window;
        auto* push = new QPushButton(QStringLiteral("Go"), &window);
        auto* frame = new QGroupBox(&window);
        WindowPointer pointer(&window);
        pointer.watch(push, WindowPointer::Custom);
        pointer.watch(frame, WindowPointer::Default);
        QEvent enter(QEvent::Enter);

        QCoreApplication::sendEvent(push, &enter);
        QCOMPARE(pointer.value(), int(WindowPointer::Custom));
        QCoreApplication::sendEvent(frame, &enter);
        QCOMPARE(pointer.value(), int(WindowPointer::Default));

        {
            BusyPointer busy(pointer);
            QCoreApplication::sendEvent(push, &enter);
            QCoreApplication::sendEvent(frame, &enter);
            QVERIFY(pointer.isBusy());
            QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
        }
        QCOMPARE(pointer.value(), int(WindowPointer::Default));
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(WindowPointerTest)
#include "window_pointer_test.moc"
