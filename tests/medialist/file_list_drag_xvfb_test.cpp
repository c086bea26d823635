// The program itself: a person drags an entry of a long file list down with the real pointer,
// past the last row the list shows. Each swap moves the entry by one row, also where the list's
// edge cuts a row and the list scrolls.
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "platform/ListView.h"

#include <QScreen>
#include <QtTest>

namespace {

QStringList rows(int count) {
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QStringLiteral("/v/%1.mp4").arg(i, 2, 10, QLatin1Char('0'));
    return texts;
}

} // namespace

class FileListDragTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void dragPastTheLastShownRowMovesOneRowPerSwap();

private:
    QProcess m_windowManager;
    // The same main window as the program's, for where its rows lie.
    MainWindowFixture m_layout;
};

void FileListDragTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void FileListDragTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void FileListDragTest::dragPastTheLastShownRowMovesOneRowPerSwap() {
    const QStringList listed = rows(20);
    // Where the program's rows lie, from the same window laid out with the same rows.
    ListView* layoutList = m_layout.form->fileList;
    layoutList->addItems(listed);
    m_layout.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_layout.form.get()));
    const int shownHeight = layoutList->viewport()->height();
    const int lastShown = layoutList->hitTest(QPoint(20, shownHeight - 1));
    const auto inWindow = [&](int y) {
        return layoutList->viewport()->mapTo(m_layout.form.get(), QPoint(20, y));
    };
    QList<QPoint> path; // the pointer's way, from the first row's middle
    for (int row = 1; row < lastShown; ++row)
        path << inWindow(
            layoutList->visualItemRect(layoutList->topLevelItem(row - 1)).center().y());
    // Two moves over the last row shown, each by a pixel: in the zone where swaps scroll.
    path << inWindow(shownHeight - 2) << inWindow(shownHeight - 1);
    const QRect listArea(layoutList->mapTo(m_layout.form.get(), QPoint(0, 0)), layoutList->size());
    m_layout.form->hide();
    QVERIFY(lastShown > 1 && lastShown < 20);

    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=%1\n").arg(listed.join(';')));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    const QString window = program.mainWindow();
    QVERIFY(xdotool({"windowactivate", "--sync", window}));
    const auto shownList = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), listArea.x(), listArea.y(), listArea.width(),
                         listArea.height())
            .toImage();
    };
    // Each step changes what the list shows; the next waits for it, or the program would take
    // moves that come together as one.
    const auto shownChanges = [&](const QStringList& step) {
        const QImage before = shownList();
        return xdotool(step) && QTest::qWaitFor([&] { return shownList() != before; }, 20000);
    };
    const auto moveTo = [&](const QPoint& at) {
        return QStringList{"mousemove",
                           "--sync",
                           "--window",
                           window,
                           QString::number(at.x()),
                           QString::number(at.y())};
    };
    QVERIFY(xdotool(moveTo(path.first())));
    QVERIFY(shownChanges({"mousedown", "1"}));
    for (const QPoint& at : path.mid(1))
        QVERIFY2(shownChanges(moveTo(at)), "a move swapped nothing");
    QVERIFY(xdotool({"mouseup", "1"}));
    program.process().terminate(); // closes as at a logout, storing the lists
    QVERIFY(program.process().waitForFinished(30000));

    // Every move after the first took the entry one row further: the last one, after the list
    // had scrolled by one row, to the row below the last one shown.
    QStringList expected = listed.mid(1);
    expected.insert(lastShown, listed.first());
    QCOMPARE(SettingsStore().getSetting(QStringLiteral("Videos"), QString()), expected.join(';'));
}

QTEST_MAIN(FileListDragTest)
#include "file_list_drag_xvfb_test.moc"
