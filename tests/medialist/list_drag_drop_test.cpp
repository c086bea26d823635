/*
 * Exercises drag and drop on the two list views. It covers which drag contents each list accepts,
 * what dropping local files and folders adds to each, and the refusal of names that are not UTF-8.
 * It also covers reordering file-list rows by dragging with the mouse, including the drag pointer
 * image, edge scrolling and the window pointer reset. Helpers build drag contents and send the
 * enter, move and drop events by hand, or press, move and release the mouse over rows given by
 * 1-based position.
 */
#include "MediaListFixture.h"
#include "TempTree.h"

#include <QMimeData>
#include <QScrollBar>
#include <QtTest>

namespace {

// Drag contents: plain text, one web address, local file addresses, or local addresses followed by
// one web address.
enum class Payload { Text, WebAddress, LocalFiles, LocalAndWeb };

// paths is read only by LocalFiles and LocalAndWeb; Text carries a fixed path as text rather than
// as an address.
std::unique_ptr<QMimeData> payload(Payload kind, const QStringList& paths = {"/tmp/a.mp4"}) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    switch (kind) {
    case Payload::Text:
        data->setText(QStringLiteral("/tmp/a.mp4"));
        break;
    case Payload::WebAddress:
        data->setUrls({QUrl(QStringLiteral("https://example.org/a.mp4"))});
        break;
    case Payload::LocalFiles:
        data->setUrls(urls);
        break;
    case Payload::LocalAndWeb:
        data->setUrls(urls << QUrl(QStringLiteral("https://example.org/a.mp4")));
        break;
    }
    return data;
}

// Sends one drag event and tells whether the list took it. Qt sends the moves and the drop of
// a drag to the widget that took its entry. The event starts out in the state opposite to the
// expected one, so that a list that leaves it alone is caught.
bool dragTaken(ListView* list, QEvent::Type type, const QMimeData& data, bool startAccepted) {
    // Every event is aimed at one fixed point in the viewport.
    const QPoint at(5, 5);
    std::unique_ptr<QDropEvent> event;
    if (type == QEvent::DragEnter)
        event = std::make_unique<QDragEnterEvent>(at, Qt::CopyAction, &data, Qt::LeftButton,
                                                  Qt::NoModifier);
    else if (type == QEvent::DragMove)
        event = std::make_unique<QDragMoveEvent>(at, Qt::CopyAction, &data, Qt::LeftButton,
                                                 Qt::NoModifier);
    else
        event =
            std::make_unique<QDropEvent>(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event->setAccepted(startAccepted);
    QCoreApplication::sendEvent(list->viewport(), event.get());
    return event->isAccepted();
}

// The && chain stops at the first refusal, so a drop is sent only after the entry and a move were
// both taken, as Qt would do.
bool dropTaken(ListView* list, const QMimeData& data) {
    return dragTaken(list, QEvent::DragEnter, data, false) &&
           dragTaken(list, QEvent::DragMove, data, false) &&
           dragTaken(list, QEvent::Drop, data, false);
}

// Maps a 1-based position to the centre of its row in viewport coordinates.
QPoint rowCentre(ListView* list, int position) {
    return list->visualItemRect(list->topLevelItem(position - 1)).center();
}

// A pointer move with the button held, as the list receives it.
void moveTo(ListView* list, const QPoint& at) {
    // The button that changed is NoButton, while LeftButton is passed as held, which marks this as
    // a drag move.
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
}

// Presses on row from, moves over each row of over in turn and releases over the last one; over
// must not be empty, since last() is read.
void drag(ListView* list, int from, const QList<int>& over) {
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, rowCentre(list, from));
    for (int position : over)
        moveTo(list, rowCentre(list, position));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, rowCentre(list, over.last()));
}

// Distinct texts /v/1.mp4 up to /v/count.mp4, so each row can be told apart.
QStringList rows(int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QStringLiteral("/v/%1.mp4").arg(i);
    return texts;
}

} // namespace

class ListDragDropTest : public QObject {
    Q_OBJECT
private slots:
    void onlyLocalFilesMayBeDropped_data() {
        QTest::addColumn<bool>("folderList");
        QTest::addColumn<Payload>("kind");
        QTest::addColumn<bool>("taken");
        for (const bool folderList : {false, true}) {
            const char* list = folderList ? "folder list" : "file list";
            QTest::addRow("%s: text", list) << folderList << Payload::Text << false;
            QTest::addRow("%s: web address", list) << folderList << Payload::WebAddress << false;
            QTest::addRow("%s: local files", list) << folderList << Payload::LocalFiles << true;
            // One web address spoils the whole drag, even beside local files.
            QTest::addRow("%s: local and web", list) << folderList << Payload::LocalAndWeb << false;
        }
    }
    void onlyLocalFilesMayBeDropped() {
        QFETCH(bool, folderList);
        QFETCH(Payload, kind);
        QFETCH(bool, taken);
        MediaListFixture fx;
        ListView* list = folderList ? fx.folderList : fx.fileList;
        // Both viewports must accept drops at all before the events below mean anything.
        QVERIFY(list->viewport()->acceptDrops());
        const auto data = payload(kind);
        QCOMPARE(dragTaken(list, QEvent::DragEnter, *data, !taken), taken);
        if (taken) {
            // Once the entry is taken, each move is judged again on its own content: a move
            // carrying only text is refused.
            QVERIFY(!dragTaken(list, QEvent::DragMove, *payload(Payload::Text), true));
            QVERIFY(dragTaken(list, QEvent::DragMove, *data, false));
        }
    }

    void dropOntoTheFileListAddsFilesAndTheFilesOfFolders() {
        TempTree tree;
        // ~x.mp4 and .h.mp4 must be skipped; notes.txt is dropped on its own, and D2 comes with a
        // trailing slash.
        tree.files({"D1/a.mp4", "D1/sub/b.avi", "D1/~x.mp4", "D1/.h.mp4", "D2/c.mkv", "notes.txt"});
        MediaListFixture fx;
        fx.fileList->addItem("/pre/set.mp4");
        const auto data = payload(Payload::LocalFiles,
                                  {tree.path("D1"), tree.path("notes.txt"), tree.path("D2") + "/"});
        QVERIFY(dropTaken(fx.fileList, *data));
        // Dropped items keep their order: a folder's files, including those of its subfolders,
        // stand where the folder was, and a loose file is added as it is, whatever its type.
        const QStringList expected{"/pre/set.mp4", tree.path("D1/a.mp4"), tree.path("D1/sub/b.avi"),
                                   tree.path("notes.txt"), tree.path("D2/c.mkv")};
        // QTRY waits, since the drop is handled only after the drag has ended.
        QTRY_COMPARE(fx.fileList->texts(), expected);
        QCOMPARE(fx.playList(), expected);
        QCOMPARE(fx.stored("Videos"), expected.join(';'));
    }

    void dropOntoTheFolderListAddsTheFoldersOnly() {
        TempTree tree;
        tree.files({"D1/a.mp4", "D1/sub/b.avi", "D2/c.mkv", "notes.txt"});
        MediaListFixture fx;
        const auto data = payload(Payload::LocalFiles,
                                  {tree.path("D1"), tree.path("notes.txt"), tree.path("D2") + "/"});
        QVERIFY(dropTaken(fx.folderList, *data));
        // The loose file is left out and each folder gets exactly one trailing slash, while the
        // play list still takes the files inside both.
        const QStringList folders{tree.path("D1") + "/", tree.path("D2") + "/"};
        QTRY_COMPARE(fx.folderList->texts(), folders);
        QCOMPARE(fx.playList(), (QStringList{tree.path("D1/a.mp4"), tree.path("D1/sub/b.avi"),
                                             tree.path("D2/c.mkv")}));
        QCOMPARE(fx.stored("Listview5"), folders.join(';'));
    }

    // A name that is not UTF-8 would be stored with U+FFFD in its place and never play: the
    // drop refuses it, names it, and still takes the other files.
    void dropRefusesNamesThatAreNotUtf8_data() {
        QTest::addColumn<bool>("folderList");
        QTest::newRow("file list") << false;
        QTest::newRow("folder list") << true;
    }
    void dropRefusesNamesThatAreNotUtf8() {
        QFETCH(bool, folderList);
        TempTree tree;
        tree.folders({"D"});
        tree.files({"good.mp4"});
        // Created from raw bytes: 0xFF and 0xFE never occur in UTF-8.
        tree.rawFile("", "bad\xff.mp4");
        tree.rawFolder("", "bad\xfe");
        MediaListFixture fx;
        ListView* list = folderList ? fx.folderList : fx.fileList;
        const QByteArray root = QFile::encodeName(tree.root());
        auto data = std::make_unique<QMimeData>();
        // The bad names are given percent-encoded as raw bytes, so the drop receives them exactly
        // as they are on disk.
        data->setUrls({QUrl::fromLocalFile(tree.path(folderList ? "D" : "good.mp4")),
                       QUrl::fromEncoded("file://" + root.toPercentEncoding("/") + "/bad%FF.mp4"),
                       QUrl::fromEncoded("file://" + root.toPercentEncoding("/") + "/bad%FE")});
        QVERIFY(dropTaken(list, *data));
        const QString kept = folderList ? tree.path("D") + "/" : tree.path("good.mp4");
        QTRY_COMPARE(list->texts(), QStringList{kept});
        QCOMPARE(fx.stored(folderList ? "Listview5" : "Videos"), kept);
        // Only one box reports both refusals.
        QCOMPARE(fx.dialogs.boxes.size(), 1);
        const QString text = fx.dialogs.boxes.first().text;
        // The message names each refused path with its bad byte shown as \x and two hex digits.
        QVERIFY2(text.contains(tree.root() + "/bad\\xFF.mp4") &&
                     text.contains(tree.root() + "/bad\\xFE"),
                 qPrintable(text));
        QVERIFY2(text.contains("not valid UTF-8"), qPrintable(text));
    }

    void draggedRowTravelsWithThePointer_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("over");
        QTest::addColumn<QList<int>>("order"); // positions of the original texts
        QTest::addColumn<int>("selected");
        QTest::newRow("first down to the third")
            << rows(3) << 1 << QList<int>{2, 3} << QList<int>{2, 3, 1} << 3;
        QTest::newRow("third up to the first")
            << rows(3) << 3 << QList<int>{2, 1} << QList<int>{3, 1, 2} << 1;
        // A move that skips rows still puts the dragged row under the pointer: the first and fifth
        // trade places and rows 2 to 4 stay.
        QTest::newRow("fast move from the first to the fifth")
            << rows(5) << 1 << QList<int>{5} << QList<int>{5, 2, 3, 4, 1} << 5;
        // Moving over a row with the same text moves nothing, so the selection is not checked and
        // nothing is saved.
        QTest::newRow("over a row with the same text")
            << QStringList{"/v/same.mp4", "/v/same.mp4", "/v/3.mp4"} << 1 << QList<int>{2}
            << QList<int>{1, 2, 3} << 0;
    }
    void draggedRowTravelsWithThePointer() {
        QFETCH(QStringList, texts);
        QFETCH(int, from);
        QFETCH(QList<int>, over);
        QFETCH(QList<int>, order);
        QFETCH(int, selected);
        MediaListFixture fx;
        fx.fileList->addItems(texts);
        fx.controller.rebuildPlayList();
        drag(fx.fileList, from, over);

        QStringList expected;
        for (int position : order)
            expected << texts[position - 1];
        QCOMPARE(fx.fileList->texts(), expected);
        if (selected)
            QCOMPARE(fx.fileList->selectedPosition(), selected);
        // The reorder reaches the play list at the next rebuild only, and is saved at once.
        QCOMPARE(fx.playList(), texts);
        // A reorder saves Videos; the same-text case, which moved nothing, leaves it unwritten.
        QCOMPARE(fx.stored("Videos"), selected ? expected.join(';') : QStringLiteral("<absent>"));
    }

    void pressOnEmptySpaceDragsTheLastDraggedRowAgain() {
        MediaListFixture fx;
        // Tall enough to leave empty space below the three rows.
        fx.fileList->resize(400, 300);
        fx.fileList->addItems(rows(3));
        drag(fx.fileList, 1, {2}); // 2, 1, 3; the dragged row is now the second
        const QPoint below = rowCentre(fx.fileList, 3) + QPoint(0, 100);
        // hitTest gives 0 on a point that falls on no row.
        QCOMPARE(fx.fileList->hitTest(below), 0);
        QTest::mousePress(fx.fileList->viewport(), Qt::LeftButton, {}, below);
        moveTo(fx.fileList, rowCentre(fx.fileList, 3));
        QTest::mouseRelease(fx.fileList->viewport(), Qt::LeftButton, {}, below);
        // The row dragged last, /v/1.mp4, moves from the second place to the third, though the
        // press was on no row.
        QCOMPARE(fx.fileList->texts(), (QStringList{"/v/2.mp4", "/v/3.mp4", "/v/1.mp4"}));
    }

    void pointerShowsTheDragImageUntilRelease() {
        MediaListFixture fx;
        fx.fileList->addItems(rows(2));
        QTest::mousePress(fx.fileList->viewport(), Qt::LeftButton, {}, rowCentre(fx.fileList, 1));
        // Pressing on a row swaps the list's pointer for a 32 by 32 image, and release brings the
        // arrow back.
        QCOMPARE(fx.fileList->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(fx.fileList->cursor().pixmap().size(), QSize(32, 32));
        QTest::mouseRelease(fx.fileList->viewport(), Qt::LeftButton, {},
                            rowCentre(fx.fileList, 1));
        QCOMPARE(fx.fileList->cursor().shape(), Qt::ArrowCursor);
    }

    void swapsNearTheEdgesScrollByOneRow_data() {
        QTest::addColumn<int>("topRow");
        QTest::addColumn<QString>("zone"); // where the pointer moves to: top, middle, bottom
        QTest::addColumn<int>("shownRow"); // 0: the list does not scroll
        QTest::newRow("top zone over the first row") << 1 << "top" << 0;
        QTest::newRow("top zone brings the row above into view") << 4 << "top" << -1;
        QTest::newRow("middle does not scroll") << 4 << "middle" << 0;
        QTest::newRow("bottom zone brings the row below into view") << 1 << "bottom" << +1;
    }
    void swapsNearTheEdgesScrollByOneRow() {
        QFETCH(int, topRow);
        QFETCH(QString, zone);
        QFETCH(int, shownRow);
        MediaListFixture fx;
        fx.fileList->resize(300, 160);
        // The window is shown and exposed so the rows have real geometry for scrolling.
        fx.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fx.window));
        fx.fileList->addItems(rows(30));
        fx.fileList->scrollToItem(fx.fileList->topLevelItem(topRow - 1),
                                   QAbstractItemView::PositionAtTop);
        const int height = fx.fileList->viewport()->height();
        // The move goes to the first pixel row, the middle, or the last pixel row of the viewport.
        const QPoint target(5, zone == "top" ? 1 : zone == "middle" ? height / 2 : height - 1);
        const int hovered = fx.fileList->hitTest(target);
        // The press is on the hovered row's neighbour, below it in the top zone and above it
        // otherwise, so the move over the hovered row swaps the two; over row 1, row 2 is pressed.
        const int pressed = hovered == 1 ? 2 : hovered + (zone == "top" ? 1 : -1);
        const int scrolledBefore = fx.fileList->verticalScrollBar()->value();

        QTest::mousePress(fx.fileList->viewport(), Qt::LeftButton, {},
                          rowCentre(fx.fileList, pressed));
        moveTo(fx.fileList, target);
        // The pressed row's text now sits at the hovered position, which shows the swap happened.
        QCOMPARE(fx.fileList->itemText(hovered), QStringLiteral("/v/%1.mp4").arg(pressed));
        if (shownRow == 0) {
            QCOMPARE(fx.fileList->verticalScrollBar()->value(), scrolledBefore);
        } else {
            const QRect shown =
                fx.fileList->visualItemRect(fx.fileList->topLevelItem(hovered + shownRow - 1));
            // After the scroll, the neighbour beyond the hovered row lies wholly inside the
            // viewport.
            QVERIFY(shown.top() >= 0 && shown.bottom() < height);
            QVERIFY(fx.fileList->verticalScrollBar()->value() != scrolledBefore);
        }
    }

    void movingOverAListResetsTheWindowPointerUnlessBusy_data() {
        QTest::addColumn<bool>("folderList");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("file list, custom")
            << false << int(WindowPointer::Custom) << int(WindowPointer::Default);
        QTest::newRow("folder list, custom")
            << true << int(WindowPointer::Custom) << int(WindowPointer::Default);
        QTest::newRow("folder list, busy")
            << true << int(WindowPointer::Busy) << int(WindowPointer::Busy);
    }
    void movingOverAListResetsTheWindowPointerUnlessBusy() {
        QFETCH(bool, folderList);
        QFETCH(int, before);
        QFETCH(int, after);
        MediaListFixture fx;
        fx.pointer->setValue(before);
        // A plain move with no button pressed or held.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent((folderList ? fx.folderList : fx.fileList)->viewport(), &move);
        // Busy survives the move; Custom falls back to Default over either list.
        QCOMPARE(fx.pointer->value(), after);
    }
};

QTEST_MAIN(ListDragDropTest)
#include "list_drag_drop_test.moc"
