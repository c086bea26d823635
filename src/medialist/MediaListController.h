#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class ErrorReport;
class ListView;
class QPushButton;
class QWidget;
class WindowPointer;
struct AppServices;

// The main window's widgets that the list commands work on.
struct MediaListWidgets {
    QWidget* window;
    WindowPointer* pointer;
    ListView* ListView1;       // file list
    ListView* ListView2;       // play list, hidden
    ListView* ListView5;       // folder list
    QPushButton* PushButton1;  // Add Video File(s)
    QPushButton* PushButton3;  // Clear List (files)
    QPushButton* PushButton4;  // Add All File(s) In Folder
    QPushButton* PushButton5;  // Load Sample/Example Files
    QPushButton* PushButton7;  // Clear List (folders)
    QPushButton* PushButton15; // Add Folder(s)
    QPushButton* PushButton21; // Add All Subfolders In Folder
};

// Owns the commands that edit the file list and the folder list, and the play-list rebuild.
// Every change of a list is saved to the store at once, so that a crash loses no edit.
class MediaListController : public QObject {
    Q_OBJECT
public:
    MediaListController(const MediaListWidgets& widgets, AppServices& services,
                        QObject* parent = nullptr);

    // Rebuilds the play list from the file list and the folder list. A request made while a
    // rebuild runs (from an event served during its walk) is not nested: one more rebuild runs
    // after the running one ends.
    void CorrelateListviewsWrapper();

    void PushButton1_Click();  // Add Video File(s)
    void PushButton3_Click();  // Clear List under the file list
    void PushButton4_Click();  // Add All File(s) In Folder
    void PushButton5_Click();  // Load Sample/Example Files
    void PushButton7_Click();  // Clear List under the folder list
    void PushButton15_Click(); // Add Folder(s)
    void PushButton21_Click(); // Add All Subfolders In Folder

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildPlayList();
    void removeSelected(ListView& list);
    void dropOnFileList(const QStringList& paths);
    void dropOnFolderList(const QStringList& paths);
    void saveList(const ListView& list);
    // Steps line to line + 6: opens the folder browser at the folder stored under `key` and
    // stores the choice there. The empty text when the user cancelled; the play list is then
    // rebuilt.
    QString chooseFolder(ErrorReport& report, int line, const QString& key);
    // Steps line to line + 6: runs `add` under the busy pointer, saves the list it changed and
    // rebuilds the play list.
    void addWhileBusy(ErrorReport& report, int line, ListView& list,
                      const std::function<void()>& add);
    // Long operations nest (a command can run inside another's walk): the pointer stays busy
    // until the outermost one ends.
    void enterBusy();
    void leaveBusy();

    MediaListWidgets m_widgets;
    AppServices& m_services;
    // The file list and the folder list, each also under its viewport. A window that owns the
    // lists and this controller frees the lists first, and the filter still sees the events of
    // that teardown: it must find the list without touching a list that may be gone.
    QHash<const QObject*, ListView*> m_watched;
    int m_busyDepth = 0;
    bool m_rebuilding = false;
    bool m_rebuildRequested = false;
};
