// The push-button commands of the file list and the folder list.
#include "medialist/MediaListController.h"

#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "medialist/SampleFiles.h"
#include "medialist/FolderWalk.h"
#include "medialist/MediaTypes.h"
#include "medialist/TreeFiles.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FileSystem.h"
#include "platform/FolderBrowser.h"
#include "platform/ListView.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"

namespace {

const QString kChooseFolderTitle = QStringLiteral("Please select folder:");
constexpr qsizetype kNameBufferLength = 30000;

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}
QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The characters the chosen files take in the file dialog's name buffer: one path, or the
// folder and then each name, each followed by a NUL, and one more NUL at the end.
qsizetype nameBufferLength(const QStringList& paths) {
    if (paths.size() <= 1)
        return paths.isEmpty() ? 0 : paths.first().size() + 2;
    qsizetype length = folderOf(paths.first()).size() + 2;
    for (const QString& path : paths)
        length += nameOf(path).size() + 1;
    return length;
}

} // namespace

void MediaListController::addFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton1_Click"),
                       m_widgets.window);
    QStringList chosen;
    report.step(100, [&] {
        chosen = m_services.dialogs.openFiles(
            m_widgets.window, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
            kAddFilesFilter);
    });
    if (nameBufferLength(chosen) > kNameBufferLength) {
        report.step(102, [&] {
            m_services.dialogs.messageBox(m_widgets.window,
                                          QStringLiteral("You've selected too many files to "
                                                         "add.\r\rPlease try adding via the "
                                                         "\"Add All\" button."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
        });
        return;
    }
    report.step(104, [&] {
        if (chosen.size() == 1) {
            m_widgets.fileList->addItem(chosen.first());
            return;
        }
        for (const QString& path : std::as_const(chosen))
            m_widgets.fileList->addItem(
                NormalizePath(folderOf(path) + QLatin1Char('/') + nameOf(path)));
    });
    report.step(106, [&] {
        if (!chosen.isEmpty())
            saveList(*m_widgets.fileList);
    });
    report.step(108, [&] { rebuildPlayList(); });
}

void MediaListController::clearFileList() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton3_Click"),
                       m_widgets.window);
    report.step(100, [&] {
        if (m_widgets.pointer->isBusy())
            return;
        m_widgets.fileList->clearItems();
        saveList(*m_widgets.fileList);
    });
    report.step(102, [&] { rebuildPlayList(); });
}

void MediaListController::addFolderFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton4_Click"),
                       m_widgets.window);
    QString extension;
    report.step(100, [&] {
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
    report.step(102,
                [&] { m_services.settings.saveSetting(QStringLiteral("Extension"), extension); });
    const QString folder = chooseFolder(report, 104, QStringLiteral("LastFolder"));
    if (folder.isEmpty())
        return;
    addWhileBusy(report, 112, *m_widgets.fileList, [&] {
        watchWalks([&](WalkMonitor& monitor) {
            m_widgets.fileList->addItems(
                AcceptableFilesInTree(folder, QStringLiteral("*.") + extension, &monitor));
        });
    });
}

void MediaListController::loadSampleFiles() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton5_Click"),
                       m_widgets.window);
    report.step(100, [&] { AddSampleFiles(m_services, m_widgets.window, *m_widgets.fileList); });
    report.step(102, [&] { saveList(*m_widgets.fileList); });
    report.step(110, [&] { rebuildPlayList(); });
}

void MediaListController::clearFolderList() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton7_Click"),
                       m_widgets.window);
    report.step(100, [&] {
        m_widgets.folderList->clearItems();
        saveList(*m_widgets.folderList);
    });
    report.step(102, [&] { rebuildPlayList(); });
}

void MediaListController::addFolder() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton15_Click"),
                       m_widgets.window);
    const QString folder = chooseFolder(report, 100, QStringLiteral("LastFolderDot"));
    if (folder.isEmpty())
        return;
    addWhileBusy(report, 108, *m_widgets.folderList,
                 [&] { m_widgets.folderList->addItem(NormalizePath(folder + QLatin1Char('/'))); });
}

void MediaListController::addSubfolders() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton21_Click"),
                       m_widgets.window);
    const QString folder = chooseFolder(report, 100, QStringLiteral("LastFolderDot"));
    if (folder.isEmpty())
        return;
    addWhileBusy(report, 108, *m_widgets.folderList, [&] {
        QStringList set{folder + QLatin1Char('/')};
        m_widgets.folderList->addItem(NormalizePath(set.first()));
        watchWalks([&](WalkMonitor& monitor) { CollectSubfolders(set, true, nullptr, &monitor); });
        // The chosen folder is already listed; its sub-folders go in as the walk found them.
        m_widgets.folderList->addItems(set.mid(1));
    });
}

QString MediaListController::chooseFolder(ErrorReport& report, int line, const QString& key) {
    QString start;
    report.step(line, [&] { start = m_services.settings.getSetting(key, QString()); });
    QString chosen;
    report.step(line + 2, [&] {
        chosen = BrowseForFolder(m_services.dialogs, m_widgets.window, kChooseFolderTitle, start);
    });
    if (chosen.isEmpty()) {
        report.step(line + 4, [&] { rebuildPlayList(); });
        return chosen;
    }
    report.step(line + 6, [&] { m_services.settings.saveSetting(key, chosen); });
    return chosen;
}

void MediaListController::addWhileBusy(ErrorReport& report, int line, ListView& list,
                                       const std::function<void()>& add) {
    report.step(line, [&] { enterBusy(); });
    report.step(line + 2, [&] {
        add();
        saveList(list);
    });
    report.step(line + 4, [&] { leaveBusy(); });
    report.step(line + 6, [&] { rebuildPlayList(); });
}
