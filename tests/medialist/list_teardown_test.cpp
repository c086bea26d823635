// The window that owns the lists and their controller frees the lists first, as the main window
// does at every exit, while the controller still filters their events.
#include "MediaListFixture.h"

#include <QPointer>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <new>

#ifndef __SANITIZE_ADDRESS__
// Without AddressSanitizer every block is overwritten as it is freed, so that a read through a
// dangling pointer finds garbage and crashes instead of finding the old contents.
void* operator new(std::size_t size) {
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

// Called through a volatile pointer: the compiler drops a plain memset before free as useless.
static void* (*volatile const overwrite)(void*, int, std::size_t) = std::memset;

void operator delete(void* block) noexcept {
    if (block)
        overwrite(block, 0xA5, malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
#endif

class ListTeardownTest : public QObject {
    Q_OBJECT
private slots:
    void windowFreesTheListsBeforeTheirController_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("focused"); // 0 none, 1 the file list, 5 the folder list
        QTest::newRow("never shown") << false << 0;
        QTest::newRow("shown, file list focused") << true << 1;
        QTest::newRow("shown, folder list focused") << true << 5;
    }
    void windowFreesTheListsBeforeTheirController() {
        QFETCH(bool, shown);
        QFETCH(int, focused);
        auto fx = std::make_unique<MediaListFixture>();
        fx->fileList->addItems({QStringLiteral("/v/a.mp4"), QStringLiteral("/v/b.mp4")});
        fx->folderList->addItem(QStringLiteral("/nowhere/"));
        fx->fileList->selectPosition(2);
        fx->folderList->selectPosition(1);
        if (shown) {
            fx->window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fx->window));
        }
        if (focused) {
            ListView* list = focused == 1 ? fx->fileList : fx->folderList;
            fx->window.activateWindow();
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
        }
        const QPointer<MediaListController> controller = &fx->controller;
        fx.reset();
        QVERIFY(controller.isNull());
    }
};

QTEST_MAIN(ListTeardownTest)
#include "list_teardown_test.moc"
