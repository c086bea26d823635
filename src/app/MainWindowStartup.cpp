/*
 * Restores the main window's options and lists from the settings store at start-up, running each
 * step through an ErrorReport under its own label so that a failure is reported where it arose.
 * load sets the pointer, the title, the text fields and the option buttons at once. It then either
 * runs the list restore steps to the end or hands them to a SlicedTask, so that the lists fill in
 * once the window is shown. listRestoreSteps builds those steps around two shared readers, and
 * restoreRows fills a list one slice at a time. The last step marks the lists loaded and starts
 * any show that was asked for while they were still coming.
 */
#include "app/MainWindow.h"
#include "app/PasswordField.h"
#include "app/StartWhenMediaArrive.h"
#include "medialist/ListCodec.h"
#include "medialist/MediaListController.h"
#include "medialist/SampleFiles.h"
#include "platform/ApplicationTitle.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/FormColours.h"
#include "platform/ListView.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/SlicedTask.h"
#include "platform/WindowPointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <optional>
#include <utility>

namespace {

// "Form1.Form_Load": the options as the window opens, then the lists, which may come once the
// window is on screen.
namespace load_label {
// Each label goes with one report step or test below, and names the step when a failure is
// reported.
constexpr int kApplySkin = 100;
constexpr int kPointerFileExists = 102;
constexpr int kLoadPointer = 104;
// The test and the write are one line.
constexpr int kSaveSnapshotIfMissing = 106;
constexpr int kTitleAndIcon = 126;
constexpr int kFileListColumn = 128;
constexpr int kFileListColumnWidth = 130;
constexpr int kRestorePassword = 132;
constexpr int kRestoreWindowCount = 134;
constexpr int kRestorePictureTime = 136;
constexpr int kRestorePlayLength = 138;
constexpr int kRestoreFullscreenMode = 140;
constexpr int kRestoreSizeableMode = 142;
constexpr int kRestoreSeveralWindowsMode = 144;
constexpr int kRestoreLoop = 146;
constexpr int kRestorePasswordLock = 148;
constexpr int kRestoreRandomStart = 150;
constexpr int kRestorePlayLengthLimit = 152;
constexpr int kRestoreMute = 154;
constexpr int kReadFileList = 156;
constexpr int kFileListStored = 158;
constexpr int kFillFileList = 166;
constexpr int kFolderListColumn = 174;
constexpr int kFolderListHiddenColumn = 176;
constexpr int kFolderListColumnWidth = 178;
constexpr int kFolderListHiddenColumnWidth = 180;
constexpr int kFolderListStored = 182;
constexpr int kReadFolderList = 184;
constexpr int kFillFolderList = 190;
constexpr int kRebuildPlayList = 194;
constexpr int kRestoreRandomOrder = 196;
constexpr int kRestoreInOrder = 198;
} // namespace load_label

} // namespace

// Passes the default to the store's getSetting as Latin-1 text, so callers can give a plain
// literal.
QString MainWindow::storedSetting(const QString& key, const char* defaultText) const {
    return m_services.settings.getSetting(key, QString::fromLatin1(defaultText));
}

// With StartupLists::Now the lists are whole when load returns; otherwise the restore runs in
// slices and m_listRestore holds it until it ends or a close cancels it.
void MainWindow::load(StartupLists lists) {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Load"), this);
    SettingsStore& store = m_services.settings;
    const QString folder = m_services.programFolder;
    // Shorthand so that the step lambdas can read a setting with a literal default.
    const auto setting = [this](const QString& key, const char* defaultText) {
        return storedSetting(key, defaultText);
    };

    report.step(load_label::kApplySkin, [&] { applySkinIfPresent(); });
    const QString cursorFile = folder + QStringLiteral("/HAND-M.CUR");
    // The cursor is loaded only when the test yields true, so a missing cursor file is not a
    // failure.
    if (report.test(load_label::kPointerFileExists,
                    [&] { return QFileInfo::exists(cursorFile); })) {
        report.step(load_label::kLoadPointer, [&] {
            const auto cursor = WindowPointer::loadCursorFile(cursorFile);
            // A file that exists but gives no cursor throws Failure, so the failure is reported
            // under the pointer-loading label.
            if (!cursor)
                throw Failure(QStringLiteral("Invalid picture"));
            m_pointer->setCustomCursor(*cursor);
        });
    }
    // The snapshot is written only while the stored sample record is empty, and a missing key
    // reads as the "" default.
    if (report.test(load_label::kSaveSnapshotIfMissing,
                    [&] { return setting(settings_key::kSampleRecord, "").isEmpty(); }))
        report.step(load_label::kSaveSnapshotIfMissing, [&] { SaveSampleSnapshot(store, folder); });
    report.step(load_label::kTitleAndIcon, [&] {
        setWindowTitle(kProductName);
        setWindowIcon(QApplication::windowIcon());
    });
    // The file list gets its only column here, before the restore steps add any rows.
    report.step(load_label::kFileListColumn,
                [&] { fileList->addColumn(QStringLiteral(" Video File(s)")); });
    report.step(load_label::kFileListColumnWidth, [&] { fileList->setColumnWidthTwips(0, 7000); });
    // The stored text may be empty, a hash or a plain password; restore hashes a plain one and
    // stores the hash back.
    report.step(load_label::kRestorePassword,
                [&] { m_password->restore(setting(settings_key::kPassword, "")); });
    // When a key is missing the defaults apply: 4 windows, 5 s per picture and 10 s of play.
    report.step(load_label::kRestoreWindowCount,
                [&] { windowCountEdit->setText(setting(settings_key::kWindowCount, "4")); });
    report.step(load_label::kRestorePictureTime,
                [&] { pictureTimeEdit->setText(setting(settings_key::kPictureSeconds, "5")); });
    report.step(load_label::kRestorePlayLength,
                [&] { playLengthEdit->setText(setting(settings_key::kPlayLengthSeconds, "10")); });
    // Choosing a button stores its whole group, so a group is read before any button is set.
    const QString playMode[] = {setting(settings_key::kFullscreenMode, "1"),
                                setting(settings_key::kSizeableMode, "0"),
                                setting(settings_key::kSeveralWindowsMode, "0")};
    // With nothing stored, the defaults "1", "0", "0" choose fullscreen.
    report.step(load_label::kRestoreFullscreenMode,
                [&] { SetOptionValue(fullscreenModeOption, conv::toBool(playMode[0])); });
    report.step(load_label::kRestoreSizeableMode,
                [&] { SetOptionValue(sizeableModeOption, conv::toBool(playMode[1])); });
    report.step(load_label::kRestoreSeveralWindowsMode,
                [&] { SetOptionValue(severalWindowsModeOption, conv::toBool(playMode[2])); });
    // Loop and password lock read the stored text as a number, and any non-zero value ticks the
    // box: "-1" gives -1, which is not 0, so the check value is 1.
    report.step(load_label::kRestoreLoop, [&] {
        SetCheckValue(loopCheck, conv::toDouble(setting(settings_key::kLoop, "1")) == 0 ? 0 : 1);
    });
    report.step(load_label::kRestorePasswordLock, [&] {
        SetCheckValue(passwordCheck,
                      conv::toDouble(setting(settings_key::kPasswordLock, "0")) == 0 ? 0 : 1);
    });
    // These three pass the converted number straight to SetCheckValue, so the stored value itself
    // becomes the check state.
    report.step(load_label::kRestoreRandomStart, [&] {
        SetCheckValue(randomStartCheck, conv::toInt16(setting(settings_key::kRandomStart, "0")));
    });
    report.step(load_label::kRestorePlayLengthLimit, [&] {
        SetCheckValue(playLengthCheck, conv::toInt16(setting(settings_key::kPlayLengthOn, "0")));
    });
    report.step(load_label::kRestoreMute, [&] {
        SetCheckValue(muteCheck, conv::toInt16(setting(settings_key::kMute, "0")));
    });

    // The play order is restored with the other options, before the lists, which may come
    // once the window is on screen.
    const QString playOrder[] = {setting(settings_key::kRandomOrder, "1"),
                                 setting(settings_key::kInOrder, "0")};
    // With nothing stored, random order is chosen ("1") and in order is not ("0").
    report.step(load_label::kRestoreRandomOrder,
                [&] { SetOptionValue(randomOrderOption, conv::toBool(playOrder[0])); });
    report.step(load_label::kRestoreInOrder,
                [&] { SetOptionValue(inOrderOption, conv::toBool(playOrder[1])); });

    // Both paths run the same steps, in the same order.
    QList<SlicedTask::Step> restore = listRestoreSteps();
    if (lists == StartupLists::Now) {
        // Each step is called until it returns true. A fill step returns false while rows remain,
        // so 4500 stored files take three calls.
        for (const SlicedTask::Step& step : std::as_const(restore)) {
            while (!step()) {
            }
        }
        return;
    }
    // The controller is told that a restore is under way before the task exists; the last step
    // calls endRestore.
    m_mediaLists->beginRestore();
    // The task is a child of the window, and m_listRestore lets closeEvent cancel it.
    m_listRestore = new SlicedTask(std::move(restore), this);
}

// Builds five steps in a fixed order: read the file list, fill it, set up the folder columns and
// read the folder list, fill it, then finish. Each step returns true once it is done.
QList<SlicedTask::Step> MainWindow::listRestoreSteps() {
    const auto setting = [this](const QString& key, const char* defaultText) {
        return storedSetting(key, defaultText);
    };
    // The reader of each stored list; none when the list is stored empty.
    auto files = std::make_shared<std::optional<listcodec::PieceReader>>();
    auto folders = std::make_shared<std::optional<listcodec::PieceReader>>();
    // Each call makes a fresh ErrorReport, because the steps may run long after load's report is
    // gone.
    const auto report = [this] {
        return ErrorReport(m_services.dialogs, QStringLiteral("Form1.Form_Load"), this);
    };
    QList<SlicedTask::Step> steps;
    steps << [=, this] {
        QString videos;
        ErrorReport stepReport = report();
        stepReport.step(load_label::kReadFileList,
                        [&] { videos = setting(settings_key::kFileList, ""); });
        if (stepReport.test(load_label::kFileListStored, [&] { return !videos.isEmpty(); }))
            files->emplace(std::move(videos));
        return true;
    };
    steps << [=, this] {
        return restoreRows(*files, *fileList, load_label::kFillFileList,
                           [](const QString& piece) { return !piece.isEmpty(); });
    };
    // The folder list gets a visible column 6800 wide and a second column of width 1. The folder
    // setting is read twice: once to test it and once to build the reader.
    steps << [=, this] {
        ErrorReport stepReport = report();
        stepReport.step(load_label::kFolderListColumn,
                        [&] { folderList->addColumn(QStringLiteral("Video Folder(s)")); });
        stepReport.step(load_label::kFolderListHiddenColumn,
                        [&] { folderList->addColumn(QString()); });
        stepReport.step(load_label::kFolderListColumnWidth,
                        [&] { folderList->setColumnWidthTwips(0, 6800); });
        stepReport.step(load_label::kFolderListHiddenColumnWidth,
                        [&] { folderList->setColumnWidthTwips(1, 1); });
        if (stepReport.test(load_label::kFolderListStored,
                            [&] { return !setting(settings_key::kFolderList, "").isEmpty(); }))
            stepReport.step(load_label::kReadFolderList,
                            [&] { folders->emplace(setting(settings_key::kFolderList, "")); });
        return true;
    };
    // Here pieces that are only whitespace are dropped, whereas the file list drops only empty
    // pieces.
    steps << [=, this] {
        return restoreRows(*folders, *folderList, load_label::kFillFolderList,
                           [](const QString& piece) { return !piece.trimmed().isEmpty(); });
    };
    // m_listsLoaded is set before startSlideshowOnceLoaded runs, so that call starts the show
    // instead of deferring it again. Until this step, saveBeforeClosing leaves the stored lists
    // untouched.
    steps << [this, report] {
        m_listsLoaded = true;
        report().step(load_label::kRebuildPlayList, [&] { m_mediaLists->rebuildPlayList(); });
        m_mediaLists->endRestore();
        // std::exchange clears the request and reports whether one was pending, so a show asked
        // for during the restore starts once.
        if (std::exchange(m_startOnceLoaded, false))
            startSlideshowOnceLoaded();
        return true;
    };
    return steps;
}

// Gathers up to kRowsAtOnce kept pieces, and rejected pieces do not count toward that limit. It
// returns true once the reader is exhausted, and also when there is no reader. For example, 4500
// kept pieces take three calls, adding 2000, 2000 and 500 rows.
bool MainWindow::restoreRows(std::optional<listcodec::PieceReader>& reader, ListView& list,
                             int fillLine, bool (*isRow)(const QString& piece)) {
    // Rows go in a few thousand at a time: as many as one slice of the restore may take.
    constexpr int kRowsAtOnce = 2000;
    if (!reader)
        return true;
    QStringList rows;
    while (!reader->atEnd() && rows.size() < kRowsAtOnce) {
        QString piece = reader->next();
        if (isRow(piece))
            rows << std::move(piece);
    }
    // All the gathered rows go in with one addItems call, under the list's fill label.
    ErrorReport(m_services.dialogs, QStringLiteral("Form1.Form_Load"), this)
        .step(fillLine, [&] { list.addItems(rows); });
    return reader->atEnd();
}

// Once the lists are loaded, this creates a StartWhenMediaArrive owned by the window, giving it
// the item count, the start action and BackoffWaits, and passes on its waitingChanged. Otherwise
// the request waits in m_startOnceLoaded for the last restore step.
void MainWindow::startSlideshowOnceLoaded() {
    if (m_listsLoaded) {
        auto* start = new StartWhenMediaArrive(
            *m_mediaLists, [this] { return itemsForTheShow(); }, [this] { startSlideshow(); },
            BackoffWaits(), this);
        connect(start, &StartWhenMediaArrive::waitingChanged, this,
                &MainWindow::waitingForMediaChanged);
    } else
        m_startOnceLoaded = true;
}

// In several-windows mode the count is the window-count text, so "6" gives 6. In any other mode,
// or when a Failure is thrown, the count is 1.
int MainWindow::itemsForTheShow() const {
    // A count that cannot be read is the show's to report when it starts.
    try {
        if (severalWindowsMode())
            return conv::toInt16(windowCountText());
    } catch (const Failure&) {
    }
    return 1;
}

// While a folder walk runs, the title reads like "… reading folders: 3 folders, 120 files so far",
// and walkEnded puts the plain name back. The start button's tooltip uses the singular for one
// item.
void MainWindow::showListActivity() {
    connect(m_mediaLists, &MediaListController::walkProgress, this,
            [this](int folders, qint64 files) {
                setWindowTitle(QStringLiteral("%1 - reading folders: %2 folders, %3 files so far")
                                   .arg(kProductName)
                                   .arg(folders)
                                   .arg(files));
            });
    connect(m_mediaLists, &MediaListController::walkEnded, this,
            [this] { setWindowTitle(kProductName); });
    connect(m_mediaLists, &MediaListController::playListRebuilt, this, [this](int items) {
        startButton->setToolTip(items == 1 ? QStringLiteral("The show has 1 item.")
                                           : QStringLiteral("The show has %1 items.").arg(items));
    });
}

// The form colours are reset only when that file exists under the program folder.
void MainWindow::applySkinIfPresent() {
    if (QFileInfo::exists(m_services.programFolder + QStringLiteral("/x/o.cjs")))
        ResetFormColours(this);
}
