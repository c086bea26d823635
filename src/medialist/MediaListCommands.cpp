// The push-button commands of the file list and the folder list.
#include "medialist/MediaListController.h"

#include "medialist/FolderWalk.h"
#include "medialist/MediaTypes.h"
#include "medialist/SampleFiles.h"
#include "medialist/TreeFiles.h"
#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FileSystem.h"
#include "platform/FolderBrowser.h"
#include "platform/ListView.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"

namespace {

const QString kChooseFolderTitle = QStringLiteral("Please select folder:");
// addFiles compares the buffer length worked out for the chosen files against this, and refuses
// the whole choice when it is larger rather than adding part of it.
constexpr qsizetype kNameBufferLength = 30000;

// "Form1.PushButton1_Click": Add Video File(s).
namespace add_files_label {
constexpr int kChooseFiles = 100;
constexpr int kRefuseTooMany = 102;
constexpr int kAddChosen = 104;
constexpr int kSaveList = 106;
constexpr int kRebuildPlayList = 108;
} // namespace add_files_label

// "Form1.PushButton3_Click": Clear List under the file list.
namespace clear_files_label {
constexpr int kClearList = 100;
constexpr int kRebuildPlayList = 102;
} // namespace clear_files_label

// "Form1.PushButton4_Click": Add All File(s) In Folder.
namespace add_folder_files_label {
constexpr int kAskExtension = 100;
constexpr int kStoreExtension = 102;
constexpr FolderChoiceLabels kChooseFolder{
    .readStart = 104, .browse = 106, .rebuildOnCancel = 108, .storeChoice = 110};
constexpr ListAdditionLabels kAddFiles{
    .enterBusy = 112, .addAndSave = 114, .leaveBusy = 116, .rebuild = 118};
} // namespace add_folder_files_label

// "Form1.PushButton5_Click": Load Sample/Example Files.
namespace sample_files_label {
constexpr int kAddSamples = 100;
constexpr int kSaveList = 102;
constexpr int kRebuildPlayList = 110;
} // namespace sample_files_label

// "Form1.PushButton7_Click": Clear List under the folder list.
namespace clear_folders_label {
constexpr int kClearList = 100;
constexpr int kRebuildPlayList = 102;
} // namespace clear_folders_label

// "Form1.PushButton15_Click": Add Folder(s).
namespace add_folder_label {
constexpr FolderChoiceLabels kChooseFolder{
    .readStart = 100, .browse = 102, .rebuildOnCancel = 104, .storeChoice = 106};
constexpr ListAdditionLabels kAddFolder{
    .enterBusy = 108, .addAndSave = 110, .leaveBusy = 112, .rebuild = 114};
} // namespace add_folder_label

// "Form1.PushButton21_Click": Add All Subfolders In Folder.
namespace add_subfolders_label {
constexpr FolderChoiceLabels kChooseFolder{
    .readStart = 100, .browse = 102, .rebuildOnCancel = 104, .storeChoice = 106};
constexpr ListAdditionLabels kAddSubfolders{
    .enterBusy = 108, .addAndSave = 110, .leaveBusy = 112, .rebuild = 114};
} // namespace add_subfolders_label

// Everything before the last "/", without it: "/v/a.mp4" gives "/v".
QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}
// Everything after the last "/": "/v/a.mp4" gives "a.mp4".
QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The characters the chosen files take in the file dialog's name buffer: one path, or the
// folder and then each name, each followed by a NUL, and one more NUL at the end.
qsizetype nameBufferLength(const QStringList& paths) {
    // One path takes its own length plus its NUL and the final NUL: "/v/a.mp4" gives 8 + 2 = 10.
    // No path takes nothing.
    if (paths.size() <= 1)
        return paths.isEmpty() ? 0 : paths.first().size() + 2;
    // The folder takes its length plus its NUL and the final NUL, and each name adds its length
    // plus its NUL: "/v/a" and "/v/bb" give 2 + 2 + (1 + 1) + (2 + 1) = 9.
    qsizetype length = folderOf(paths.first()).size() + 2;
    for (const QString& path : paths)
        length += nameOf(path).size() + 1;
    return length;
}

} // namespace

// Each step runs under the report with its own label, so a failure names the step it happened in.
// A cancelled dialog leaves `chosen` empty: nothing is added, the save is skipped, and the play
// list is still rebuilt.
void MediaListController::addFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton1_Click"),
                       m_widgets.window);
    QStringList chosen;
    report.step(add_files_label::kChooseFiles, [&] {
        chosen = m_services.dialogs.openFiles(
            m_widgets.window, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
            kAddFilesFilter);
    });
    // A choice that is too large is refused with a message, and the command returns before the
    // rebuild step.
    if (nameBufferLength(chosen) > kNameBufferLength) {
        report.step(add_files_label::kRefuseTooMany, [&] {
            m_services.dialogs.messageBox(m_widgets.window,
                                          QStringLiteral("You've selected too many files to "
                                                         "add.\r\rPlease try adding via the "
                                                         "\"Add All\" button."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
        });
        return;
    }
    report.step(add_files_label::kAddChosen, [&] {
        // A single choice goes in as the dialog returned it. With several choices, each path is
        // rebuilt from its folder and name and passed through NormalizePath.
        if (chosen.size() == 1) {
            m_widgets.fileList->addItem(chosen.first());
            return;
        }
        for (const QString& path : std::as_const(chosen))
            m_widgets.fileList->addItem(
                NormalizePath(folderOf(path) + QLatin1Char('/') + nameOf(path)));
    });
    report.step(add_files_label::kSaveList, [&] {
        // The list is saved only when something was added.
        if (!chosen.isEmpty())
            saveList(*m_widgets.fileList);
    });
    report.step(add_files_label::kRebuildPlayList, [&] { rebuildPlayList(); });
}

void MediaListController::clearFileList() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton3_Click"),
                       m_widgets.window);
    report.step(clear_files_label::kClearList, [&] {
        // While the pointer shows busy the clear is skipped and the list is not saved, but the
        // rebuild step below still runs.
        if (m_widgets.pointer->isBusy())
            return;
        m_widgets.fileList->clearItems();
        saveList(*m_widgets.fileList);
    });
    report.step(clear_files_label::kRebuildPlayList, [&] { rebuildPlayList(); });
}

// The extension typed becomes the mask "*." plus that text, so "mp4" gives "*.mp4" and "*" gives
// "*.*". A cancelled box or an empty answer ends the command before anything is stored or chosen.
void MediaListController::addFolderFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton4_Click"),
                       m_widgets.window);
    QString extension;
    report.step(add_folder_files_label::kAskExtension, [&] {
        extension = m_services.dialogs
                        .inputBox(m_widgets.window,
                                  QStringLiteral("Enter file extension to load:\r\r(* for all "
                                                 "files, txt for all txt files, doc for all doc "
                                                 "files, etc.)"),
                                  ApplicationTitle(), QStringLiteral("txt"))
                        .value_or(QString());
    });
    if (extension.isEmpty())
        return;
    // The extension is stored before the folder is chosen, so it stays stored even if browsing is
    // then cancelled.
    report.step(add_folder_files_label::kStoreExtension,
                [&] { m_services.settings.saveSetting(settings_key::kExtension, extension); });
    // This uses the last-folder key, not the browser-start key that addFolder and addSubfolders
    // share, so the two kinds of command remember their starting folders separately.
    const QString folder =
        chooseFolder(report, add_folder_files_label::kChooseFolder, settings_key::kLastFolder);
    if (folder.isEmpty())
        return;
    // The tree walk runs while busy under a monitor from watchWalks. The files it found are added,
    // then saved and followed by the rebuild inside addWhileBusy.
    addWhileBusy(report, add_folder_files_label::kAddFiles, *m_widgets.fileList, [&] {
        watchWalks([&](WalkMonitor& monitor) {
            m_widgets.fileList->addItems(
                AcceptableFilesInTree(folder, QStringLiteral("*.") + extension, &monitor));
        });
    });
}

// The list is saved after the samples step whatever that step added, then the play list is
// rebuilt.
void MediaListController::loadSampleFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton5_Click"),
                       m_widgets.window);
    report.step(sample_files_label::kAddSamples,
                [&] { AddSampleFiles(m_services, m_widgets.window, *m_widgets.fileList); });
    report.step(sample_files_label::kSaveList, [&] { saveList(*m_widgets.fileList); });
    report.step(sample_files_label::kRebuildPlayList, [&] { rebuildPlayList(); });
}

// Unlike clearFileList, this clear does not check the busy pointer.
void MediaListController::clearFolderList() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton7_Click"),
                       m_widgets.window);
    report.step(clear_folders_label::kClearList, [&] {
        m_widgets.folderList->clearItems();
        saveList(*m_widgets.folderList);
    });
    report.step(clear_folders_label::kRebuildPlayList, [&] { rebuildPlayList(); });
}

void MediaListController::addFolder() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton15_Click"),
                       m_widgets.window);
    const QString folder =
        chooseFolder(report, add_folder_label::kChooseFolder, settings_key::kFolderBrowserStart);
    if (folder.isEmpty())
        return;
    addWhileBusy(report, add_folder_label::kAddFolder, *m_widgets.folderList,
                 [&] { m_widgets.folderList->addItem(NormalizePath(folder + QLatin1Char('/'))); });
}

void MediaListController::addSubfolders() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton21_Click"),
                       m_widgets.window);
    const QString folder = chooseFolder(report, add_subfolders_label::kChooseFolder,
                                        settings_key::kFolderBrowserStart);
    if (folder.isEmpty())
        return;
    addWhileBusy(report, add_subfolders_label::kAddSubfolders, *m_widgets.folderList, [&] {
        // The walk extends this set in place. Its first entry is the chosen folder in the
        // "/"-ended form CollectSubfolders expects.
        QStringList set{folder + QLatin1Char('/')};
        m_widgets.folderList->addItem(NormalizePath(set.first()));
        // With recurse true the whole tree is collected. If the monitor stops the walk, the set
        // holds only what was found up to then, and that is what gets added.
        watchWalks([&](WalkMonitor& monitor) { CollectSubfolders(set, true, nullptr, &monitor); });
        // The chosen folder is already listed; its sub-folders go in as the walk found them.
        m_widgets.folderList->addItems(set.mid(1));
    });
}

// The browser opens at the folder stored under `key`, and the choice is stored back under the same
// key so the next browse starts there. An empty result means the user cancelled; the play list has
// then already been rebuilt, and callers return at once.
QString MediaListController::chooseFolder(ErrorReport& report, const FolderChoiceLabels& labels,
                                          const QString& key) {
    QString start;
    report.step(labels.readStart, [&] { start = m_services.settings.getSetting(key, QString()); });
    QString chosen;
    report.step(labels.browse, [&] {
        chosen = BrowseForFolder(m_services.dialogs, m_widgets.window, kChooseFolderTitle, start);
    });
    // Cancelling still rebuilds the play list, since callers return without reaching addWhileBusy
    // and its rebuild.
    if (chosen.isEmpty()) {
        report.step(labels.rebuildOnCancel, [&] { rebuildPlayList(); });
        return chosen;
    }
    report.step(labels.storeChoice, [&] { m_services.settings.saveSetting(key, chosen); });
    return chosen;
}

// The steps run in a fixed order: busy on, then the addition with the list saved right after it,
// then busy off, then the rebuild. Each step reports under its own label from `labels`.
void MediaListController::addWhileBusy(ErrorReport& report, const ListAdditionLabels& labels,
                                       ListView& list, const std::function<void()>& add) {
    report.step(labels.enterBusy, [&] { enterBusy(); });
    report.step(labels.addAndSave, [&] {
        add();
        saveList(list);
    });
    report.step(labels.leaveBusy, [&] { leaveBusy(); });
    report.step(labels.rebuild, [&] { rebuildPlayList(); });
}
