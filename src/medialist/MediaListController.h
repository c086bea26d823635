#pragma once

#include "medialist/ListCommandLabels.h"
#include "medialist/MediaTypes.h"
#include "medialist/PlayList.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class BackgroundRebuild;
class ErrorReport;
class ListView;
class PlayListWatch;
class WalkMonitor;
class QPushButton;
class QWidget;
class WindowPointer;
struct AppServices;
struct PlayListSources;
struct RebuiltPlayList;

// The main window's widgets that the list commands work on.
struct MediaListWidgets {
    QWidget* window;
    WindowPointer* pointer;
    ListView* fileList;                // file list
    ListView* folderList;              // folder list
    QPushButton* addFilesButton;       // Add Video File(s)
    QPushButton* clearFilesButton;     // Clear List (files)
    QPushButton* addFolderFilesButton; // Add All File(s) In Folder
    QPushButton* sampleFilesButton;    // Load Sample/Example Files
    QPushButton* clearFoldersButton;   // Clear List (folders)
    QPushButton* addFolderButton;      // Add Folder(s)
    QPushButton* addSubfoldersButton;  // Add All Subfolders In Folder
};

// Owns the commands that edit the file list and the folder list, and the play-list rebuild.
// Every change of a list is saved to the store at once, which writes it within moments.
class MediaListController : public QObject {
    Q_OBJECT
public:
    MediaListController(const MediaListWidgets& widgets, AppServices& services,
                        QObject* parent = nullptr);

    // Rebuilds the play list from the file list and the folder list. A request made while a
    // rebuild runs (from an event served during its walk) is not nested: one more rebuild runs
    // after the running one ends.
    void rebuildPlayList();

    const PlayList& playList() const { return m_playList; }

    // While on (a show runs), the folders the play list was read from are watched: a change
    // rebuilds the play list off the window's thread within moments, and the new list replaces
    // the old where it differs. A rebuild that finds no media at all keeps the old list: the
    // media may come back (a share mounted again), and a show goes on trying them meanwhile.
    void watchFolders(bool on);
    // At the end of a pass of a show: rebuilds in the background when some of the folders could
    // not be watched.
    void rescanUnlessWatched();
    // Rebuilds the play list off the window's thread, without the busy pointer; playListRebuilt
    // follows.
    void rebuildInBackground();

    // The window is closing: a running walk or rebuild ends at once, and nothing it found is
    // added or saved, so the lists stay as they were stored at the close. Commands held for a
    // restore are dropped.
    void stopForClose();

    // While start-up restores the lists in parts, the lists take no input and the list
    // commands wait: each runs, in the order asked, once the restore has ended, so that none
    // sees or saves a list half restored.
    void beginRestore();
    void endRestore();
    // Runs `command` now, or once the restore has ended.
    void afterRestore(std::function<void()> command);

    void addFiles();        // Add Video File(s)
    void clearFileList();   // Clear List under the file list
    void addFolderFiles();  // Add All File(s) In Folder
    void loadSampleFiles(); // Load Sample/Example Files
    void clearFolderList(); // Clear List under the folder list
    void addFolder();       // Add Folder(s)
    void addSubfolders();   // Add All Subfolders In Folder

signals:
    // How far the walks of a long rebuild or add command have come, a few times a second.
    void walkProgress(int folders, qint64 files);
    // After walkProgress: the walks have ended.
    void walkEnded();
    void playListRebuilt(int items);
    // The play list holds other items than `previous` now.
    void playListReplaced(const QStringList& previous);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a listed folder gives, by the option as it stands.
    FolderFiles folderFiles() const;
    // The lists as they stand, and what a listed folder gives.
    PlayListSources currentSources() const;
    void rebuildOnce();
    void applyRebuilt(const RebuiltPlayList& rebuilt);
    void replacePlayList(const QStringList& paths);
    void removeSelected(ListView& list);
    void dropOnFileList(const QStringList& paths, const QStringList& refused);
    void dropOnFolderList(const QStringList& paths, const QStringList& refused);
    void refuseDrop(const QStringList& refused);
    // Runs `work` with a monitor that reports its walks' progress and ends them on close.
    void watchWalks(const std::function<void(WalkMonitor& monitor)>& work);
    // Greys the folder-list entries that are not folders (any more), with a tooltip.
    void markMissingFolders();
    void saveList(const ListView& list);
    // Opens the folder browser at the folder stored under `key` and stores the choice there.
    // The empty text when the user cancelled; the play list is then rebuilt.
    QString chooseFolder(ErrorReport& report, const FolderChoiceLabels& labels, const QString& key);
    // Runs `add` under the busy pointer, saves the list it changed and rebuilds the play list.
    void addWhileBusy(ErrorReport& report, const ListAdditionLabels& labels, ListView& list,
                      const std::function<void()>& add);
    // Long operations nest (a command can run inside another's walk): the pointer stays busy
    // until the outermost one ends.
    void enterBusy();
    void leaveBusy();

    MediaListWidgets m_widgets;
    AppServices& m_services;
    PlayList m_playList;
    // The folders the latest rebuild read.
    QStringList m_sourceFolders;
    BackgroundRebuild* m_background;
    PlayListWatch* m_watch;
    // The file list and the folder list, each also under its viewport. A window that owns the
    // lists and this controller frees the lists first, and the filter still sees the events of
    // that teardown: it must find the list without touching a list that may be gone.
    QHash<const QObject*, ListView*> m_watched;
    int m_busyDepth = 0;
    bool m_rebuilding = false;
    bool m_rebuildRequested = false;
    bool m_closed = false;
    bool m_restoring = false;
    QList<std::function<void()>> m_afterRestore;
};
