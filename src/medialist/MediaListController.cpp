/*
 * Connects the window's file list, folder list and buttons to the list commands, and rebuilds the
 * play list from both lists, either in the foreground or through BackgroundRebuild. Edits save the
 * changed list, then call rebuildPlayList, whose flags turn a request made during a walk into one
 * more pass instead of a nested one. Each rebuild hands the folders it read to PlayListWatch,
 * whose change signal starts a background rebuild that applyRebuilt keeps only while the lists
 * still match. After stopForClose, m_closed makes the later steps return early, and m_restoring
 * holds button commands and swallows list input until endRestore.
 */
#include "medialist/MediaListController.h"

#include "medialist/BackgroundRebuild.h"
#include "medialist/FileListReorder.h"
#include "medialist/FolderWalk.h"
#include "medialist/ListCodec.h"
#include "medialist/ListDropTarget.h"
#include "medialist/PlayListBuilder.h"
#include "medialist/PlayListWatch.h"
#include "medialist/TreeFiles.h"
#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FileSystem.h"
#include "platform/FolderWatcher.h"
#include "platform/ListView.h"
#include "platform/SettingsKeys.h"
#include "platform/WindowPointer.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QtDebug>

namespace {

// The least time between two walkProgress signals; the first comes only once this much has passed,
// so a walk shorter than 250 ms reports nothing.
constexpr qint64 kProgressIntervalMs = 250;

// "Main.CorrelateListviewsWrapper": the play list rebuilt from the file list and the folder list.
namespace rebuild_label {
constexpr int kEnterBusy = 100;
constexpr int kClearPlayList = 102;
constexpr int kAddFileList = 104;
constexpr int kAddFolderEntry = 106;
constexpr int kAddPendingRows = 108;
constexpr int kLeaveBusy = 110;
constexpr int kWarnOfCap = 112;
} // namespace rebuild_label

// The tooltip markMissingFolders puts on a folder-list entry that is no directory.
const QString kMissingFolderTip =
    QStringLiteral("This folder cannot be found. It adds nothing to the show while it is missing; "
                   "the entry stays in the list.");

// What a user does to a list: a selection, a drag, a drop, Delete.
bool isListInput(QEvent::Type type) {
    // Only consulted while a restore runs; mouse moves are not listed, so the hover pointer reset
    // still runs then.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Handlers without an error report of their own log a failure and go on.
template <typename Body> void logFailures(const char* handler, Body body) {
    // Only std::exception is caught; anything else leaves the handler.
    try {
        body();
    } catch (const std::exception& failure) {
        qWarning("%s: %s", handler, failure.what());
    }
}

} // namespace

// Each button's command is wrapped in afterRestore, so a click during a restore is queued rather
// than run; the two drop targets connect queued, and a reorder of the file list only saves it.
MediaListController::MediaListController(const MediaListWidgets& widgets, AppServices& services,
                                         QObject* parent)
    : QObject(parent), m_widgets(widgets), m_services(services),
      m_background(new BackgroundRebuild(this)),
      m_watch(new PlayListWatch(services.createFolderWatcher(), this)) {
    connect(m_background, &BackgroundRebuild::rebuilt, this, &MediaListController::applyRebuilt);
    connect(m_watch, &PlayListWatch::changed, this, &MediaListController::rebuildInBackground);
    const auto onClick = [this](QPushButton* button, void (MediaListController::*command)()) {
        connect(button, &QPushButton::clicked, this,
                [this, command] { afterRestore([this, command] { (this->*command)(); }); });
    };
    onClick(widgets.addFilesButton, &MediaListController::addFiles);
    onClick(widgets.clearFilesButton, &MediaListController::clearFileList);
    onClick(widgets.addFolderFilesButton, &MediaListController::addFolderFiles);
    onClick(widgets.sampleFilesButton, &MediaListController::loadSampleFiles);
    onClick(widgets.clearFoldersButton, &MediaListController::clearFolderList);
    onClick(widgets.addFolderButton, &MediaListController::addFolder);
    onClick(widgets.addSubfoldersButton, &MediaListController::addSubfolders);

    // A drop is handled once the drag has ended, so the file manager is not kept waiting on
    // the walk.
    connect(new ListDropTarget(widgets.fileList), &ListDropTarget::dropped, this,
            &MediaListController::dropOnFileList, Qt::QueuedConnection);
    connect(new ListDropTarget(widgets.folderList), &ListDropTarget::dropped, this,
            &MediaListController::dropOnFolderList, Qt::QueuedConnection);
    connect(new FileListReorder(widgets.fileList), &FileListReorder::reordered, this, [this] {
        logFailures("ListView1_MouseUp", [this] { saveList(*m_widgets.fileList); });
    });

    // Both the list and its viewport map to the list, because mouse events arrive at the viewport
    // while key events arrive at the list itself.
    for (ListView* list : {widgets.fileList, widgets.folderList}) {
        m_watched.insert(list, list);
        m_watched.insert(list->viewport(), list);
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        list->viewport()->setMouseTracking(true);
    }
}

void MediaListController::stopForClose() {
    // Set first, so any walk callback or queued handler that runs during the rest of the close
    // already sees the window as closed.
    m_closed = true;
    m_afterRestore.clear();
    m_watch->stop();
    m_background->cancel();
}

void MediaListController::beginRestore() {
    m_restoring = true;
}

void MediaListController::endRestore() {
    m_restoring = false;
    // A command may open a dialog whose events ask for more commands: those run at once.
    for (const std::function<void()>& command : std::exchange(m_afterRestore, {}))
        command();
}

void MediaListController::afterRestore(std::function<void()> command) {
    if (m_restoring)
        m_afterRestore.append(std::move(command));
    else
        command();
}

void MediaListController::watchFolders(bool on) {
    // Same state or a closed window: nothing to start, stop or rescan.
    if (on == m_watch->isOn() || m_closed)
        return;
    if (!on) {
        m_watch->stop();
        return;
    }
    // Watches the folders of the latest rebuild, foreground or background.
    m_watch->start(m_sourceFolders);
    // The folders may have changed since the list was built.
    rebuildInBackground();
}

void MediaListController::rescanUnlessWatched() {
    // With the watch off nothing runs; with every folder watched, changes already arrive through
    // PlayListWatch.
    if (m_watch->isOn() && !m_watch->watchesAll())
        rebuildInBackground();
}

FolderFiles MediaListController::folderFiles() const {
    // The setting on gives every media file of a folder; off gives the first file of each folder
    // video type.
    return m_services.settings.isOn(settings_key::kPlayEveryFile)
               ? FolderFiles::EveryMediaFile
               : FolderFiles::FirstOfEachVideoType;
}

PlayListSources MediaListController::currentSources() const {
    // applyRebuilt compares this with the sources a background result was built from.
    return {m_widgets.fileList->texts(), m_widgets.folderList->texts(), folderFiles()};
}

void MediaListController::rebuildInBackground() {
    if (!m_closed)
        m_background->request(currentSources());
}

void MediaListController::applyRebuilt(const RebuiltPlayList& rebuilt) {
    // The lists were edited meanwhile: their own rebuild has replaced this one.
    if (m_closed || m_rebuilding || rebuilt.sources != currentSources())
        return;
    m_sourceFolders = rebuilt.sourceFolders;
    m_watch->follow(m_sourceFolders);
    const int before = m_playList.count();
    // An empty result keeps the old list, and an equal one changes nothing; missing-folder marks
    // and playListRebuilt still follow in every kept case.
    if (!rebuilt.paths.isEmpty() && rebuilt.paths != m_playList.paths()) {
        const auto items = [](qsizetype count) {
            // For example 1 gives "1 item" and 3 gives "3 items".
            return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
        };
        qInfo().noquote() << QStringLiteral("The listed folders have changed: %1 to play, %2 "
                                            "before.")
                                 .arg(items(rebuilt.paths.size()), items(before));
        replacePlayList(rebuilt.paths);
    }
    markMissingFolders();
    emit playListRebuilt(m_playList.count());
}

void MediaListController::replacePlayList(const QStringList& paths) {
    // An unchanged list emits no playListReplaced.
    if (paths == m_playList.paths())
        return;
    const QStringList previous = m_playList.paths();
    m_playList = PlayList(paths);
    emit playListReplaced(previous);
}

void MediaListController::rebuildPlayList() {
    if (m_closed)
        return;
    // Reached from an event served during this rebuild's walk: the flag makes the loop below run
    // once more after the current pass.
    if (m_rebuilding) {
        m_rebuildRequested = true;
        return;
    }
    m_rebuilding = true;
    do {
        m_rebuildRequested = false;
        rebuildOnce();
    } while (m_rebuildRequested && !m_closed);
    m_rebuilding = false;
}

void MediaListController::rebuildOnce() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Main.CorrelateListviewsWrapper"),
                       m_widgets.window);
    // Each step runs under the report, keyed by its label, so a failing step is reported with that
    // label.
    report.step(rebuild_label::kEnterBusy, [&] { enterBusy(); });
    // Built aside and put in place whole at the end: the walk serves events, and a show must
    // not pick from a list half built.
    PlayList rebuilt;
    report.step(rebuild_label::kClearPlayList, [&] { rebuilt.clear(); });
    // Read here, on the window's thread: the walk serves events, and may run on another.
    PlayListBuilder builder(rebuilt, folderFiles());
    report.step(rebuild_label::kAddFileList,
                [&] { builder.appendFileList(m_widgets.fileList->texts()); });
    watchWalks([&](WalkMonitor& monitor) {
        const int folders = m_widgets.folderList->count();
        // List positions run from 1 to count; closing the window ends the loop before the next
        // entry.
        for (int position = 1; position <= folders && !m_closed; ++position) {
            report.step(rebuild_label::kAddFolderEntry, [&] {
                builder.appendFolderEntry(m_widgets.folderList->itemText(position), &monitor);
            });
        }
    });
    report.step(rebuild_label::kAddPendingRows, [&] { builder.flush(); });
    // Runs even after a close, so the busy depth stays balanced; only then does a closed window
    // skip putting anything in place.
    report.step(rebuild_label::kLeaveBusy, [&] { leaveBusy(); });
    if (m_closed)
        return;
    m_sourceFolders = builder.sourceFolders();
    m_watch->follow(m_sourceFolders);
    replacePlayList(rebuilt.paths());
    markMissingFolders();
    emit playListRebuilt(m_playList.count());
    report.step(rebuild_label::kWarnOfCap, [&] {
        // Warns when the built list reached the builder's cap, since entries past it were dropped.
        if (m_playList.count() >= PlayListBuilder::kCap)
            m_services.dialogs.messageBox(m_widgets.window,
                                          QStringLiteral("The software has a limit of 32700 "
                                                         "files. Some of your added files will "
                                                         "not be played."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
    });
}

bool MediaListController::eventFilter(QObject* watched, QEvent* event) {
    // Looked up by the object's address alone, with no call on the list.
    ListView* list = m_watched.value(watched);
    if (!list)
        return QObject::eventFilter(watched, event);
    // Returning true consumes the event, so a list being restored cannot be changed by the user.
    if (m_restoring && isListInput(event->type()))
        return true;
    switch (event->type()) {
    case QEvent::MouseMove:
        // Resets the pointer that the buttons change on hover.
        if (!m_widgets.pointer->isBusy())
            m_widgets.pointer->setValue(WindowPointer::Default);
        break;
    case QEvent::MouseButtonDblClick:
        removeSelected(*list);
        // Consumed, so the list view itself does not also act on the double click.
        return true;
    case QEvent::KeyPress:
        if (const auto* key = static_cast<QKeyEvent*>(event); key->key() == Qt::Key_Delete) {
            // A held key removes one entry, not one per repeat.
            if (!key->isAutoRepeat())
                removeSelected(*list);
            // An auto-repeated Delete is still consumed, though it removes nothing.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MediaListController::removeSelected(ListView& list) {
    logFailures("ListView_DblClick or ListView_KeyDown", [&] {
        // Nothing is removed while a long operation holds the busy pointer or from an empty list.
        if (m_widgets.pointer->isBusy() || list.count() < 1)
            return;
        const int selected = list.selectedPosition();
        // A selected position of 0 leaves the list as it is.
        if (selected == 0)
            return;
        list.removeItem(selected);
        saveList(list);
    });
    // Runs whether or not an entry was removed, and even after a logged failure.
    rebuildPlayList();
}

void MediaListController::watchWalks(const std::function<void(WalkMonitor& monitor)>& work) {
    QElapsedTimer sinceShown;
    sinceShown.start();
    bool shown = false;
    WalkMonitor monitor([&](const WalkProgress& progress) {
        // Throttles the signal: for a walk of 600 ms with frequent callbacks, progress is emitted
        // near 250 ms and 500 ms, and the timer restarts after each.
        if (sinceShown.elapsed() >= kProgressIntervalMs) {
            emit walkProgress(progress.folders, progress.files);
            sinceShown.start();
            shown = true;
        }
        // Returning false once the window closes tells the walk to stop.
        return !m_closed;
    });
    work(monitor);
    // walkEnded follows only when some progress was shown.
    if (shown)
        emit walkEnded();
}

void MediaListController::markMissingFolders() {
    for (int position = 1; position <= m_widgets.folderList->count(); ++position) {
        const QString entry = m_widgets.folderList->itemText(position);
        m_widgets.folderList->markItem(position,
                                       IsDirectory(entry) ? QString() : kMissingFolderTip);
    }
}

void MediaListController::refuseDrop(const QStringList& refused) {
    // No dialog when every dropped name was accepted.
    if (refused.isEmpty())
        return;
    m_services.dialogs.messageBox(
        m_widgets.window,
        QStringLiteral("These files were not added, because their names are not valid UTF-8 "
                       "text and could not be played. Rename them, then add them again:\n\n") +
            refused.join(QLatin1Char('\n')),
        MessageButtons::Ok, MessageIcon::Exclamation, ApplicationTitle());
}

void MediaListController::dropOnFileList(const QStringList& paths, const QStringList& refused) {
    refuseDrop(refused);
    logFailures("ListView1_OLEDragDrop", [&] {
        watchWalks([&](WalkMonitor& monitor) {
            for (const QString& path : paths) {
                // A dropped folder adds the acceptable files of its whole tree; anything else is
                // added as it is.
                if (IsDirectory(path))
                    m_widgets.fileList->addItems(
                        AcceptableFilesInTree(path, QStringLiteral("*.*"), &monitor));
                else
                    m_widgets.fileList->addItem(path);
            }
        });
        saveList(*m_widgets.fileList);
    });
    rebuildPlayList();
}

void MediaListController::dropOnFolderList(const QStringList& paths, const QStringList& refused) {
    refuseDrop(refused);
    logFailures("ListView5_OLEDragDrop", [&] {
        for (const QString& path : paths) {
            // Only folders are taken; the appended "/" lets NormalizePath give each entry one
            // trailing separator form.
            if (IsDirectory(path))
                m_widgets.folderList->addItem(NormalizePath(path + QLatin1Char('/')));
        }
        saveList(*m_widgets.folderList);
    });
    rebuildPlayList();
}

void MediaListController::saveList(const ListView& list) {
    // The lists were stored as the window closed; a command that the close cut short adds
    // nothing to them.
    if (m_closed)
        return;
    // Any list other than the file list is saved under the folder-list key.
    SaveListSetting(
        m_services.settings,
        &list == m_widgets.fileList ? settings_key::kFileList : settings_key::kFolderList, list);
}

void MediaListController::enterBusy() {
    // Nesting example: two enters set Busy once (depth 0 to 2); the first leave keeps it, the
    // second restores Default.
    if (m_busyDepth++ == 0)
        m_widgets.pointer->setValue(WindowPointer::Busy);
}

void MediaListController::leaveBusy() {
    if (--m_busyDepth == 0)
        m_widgets.pointer->setValue(WindowPointer::Default);
}
