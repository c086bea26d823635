// The main window tells what its lists hold: the Add Video File(s) dialog's "All Files" shows
// every file, and the Start Slideshow button tells how many items the show has.
#include "MainWindowFixture.h"
#include "RecordingScreenSaver.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The names the file dialog's list shows.
QStringList shownNames(const QFileDialog& dialog) {
    // The list view is looked up by object name, and a dialog without one yields an empty list
    // rather than a failure.
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    if (!view)
        return names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

// Returns the first visible file dialog among the top-level widgets, or nullptr while none has
// opened yet.
QFileDialog* openFileDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class MainWindowListsTest : public QObject {
    Q_OBJECT
private slots:
    // On Linux "*.*" matches only names with a dot: a file named README would stay hidden.
    void allFilesInTheAddFilesDialogShowsEveryFile() {
        QTemporaryDir folder;
        // Both files are created empty; only the name without a dot matters for the filter.
        for (const char* name : {"clip.mp4", "README"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        TempSettings settingsFolder;
        QtDialogs dialogs;
        SettingsStore store;
        RecordingScreenSaver screenSaver;
        AppServices services{dialogs, store, folder.path(), {}, screenSaver};
        MainWindow form(services);
        form.load();
        form.show();

        QStringList shown;
        // Queued before the click, this runs once the button's handler is inside the dialog and
        // spins an event loop, so it can drive the dialog from within.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            // A failing QVERIFY here only leaves the lambda, not the test function.
            QVERIFY(QTest::qWaitFor([&] { return (dialog = openFileDialog()) != nullptr; }));
            dialog->setDirectory(folder.path());
            // The user picks the last filter, "All Files".
            const QStringList filters = dialog->nameFilters();
            dialog->selectNameFilter(filters.last());
            // The listing fills in over time, so README is waited for for up to 10 seconds.
            const bool listed = QTest::qWaitFor(
                [&] { return shownNames(*dialog).contains(QStringLiteral("README")); }, 10000);
            // The names are saved before any reject, so the comparison below reports what the
            // dialog actually listed.
            shown = shownNames(*dialog);
            // Rejecting closes the dialog, so click() returns and the test fails on the
            // comparisons instead of hanging.
            if (!listed) {
                dialog->reject();
                return;
            }
            // Chosen in the list, then opened with Return, as a person does.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            const QModelIndexList found = view->model()->match(
                view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                QStringLiteral("README"), 1, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            view->setCurrentIndex(found.first());
            QTest::keyClick(view, Qt::Key_Return);
        });
        form.addFilesButton->click();
        // Sorted because the view's order is not relied on; "README" sorts before "clip.mp4" since
        // uppercase letters compare lower than lowercase.
        shown.sort();
        QCOMPARE(shown, (QStringList{"README", "clip.mp4"}));
        QCOMPARE(form.fileList->texts(), QStringList{folder.filePath("README")});
    }

    void startButtonTellsHowManyItemsTheShowHas() {
        QTemporaryDir folder;
        QVERIFY(QDir().mkpath(folder.filePath("sub")));
        for (const char* name : {"a.mp4", "b.avi", "sub/c.mkv", "notes.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(
            QStringLiteral("Videos=\"/x/1.mp4;/x/2.mp4\"\nListview5=\"%1/\"\n").arg(folder.path()));
        MainWindow& form = fx.load();
        // 5 is the two listed paths plus three of the folder's four files.
        QCOMPARE(form.mediaLists().playList().count(), 5);
        QCOMPARE(form.startButton->toolTip(), QStringLiteral("The show has 5 items."));
        form.clearFoldersButton->click();
        // Clearing the folders leaves only the two listed paths.
        QCOMPARE(form.startButton->toolTip(), QStringLiteral("The show has 2 items."));
        form.fileList->selectPosition(1);
        // Deleting the item at position 1 leaves one, and the tooltip switches to the singular
        // "item".
        QTest::keyClick(form.fileList, Qt::Key_Delete);
        QCOMPARE(form.startButton->toolTip(), QStringLiteral("The show has 1 item."));
    }
};

QTEST_MAIN(MainWindowListsTest)
#include "main_window_lists_test.moc"
