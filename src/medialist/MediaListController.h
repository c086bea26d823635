#pragma once

#include <QObject>

class ListView;
class QPushButton;
class QWidget;
class WindowPointer;
struct AppServices;

// The main window's parts that the list commands work on.
struct MediaListWidgets {
    QWidget* window;
    WindowPointer* pointer;
    ListView* ListView1; // file list
    ListView* ListView2; // play list, hidden
    ListView* ListView5; // folder list
    QPushButton* PushButton1;  // Add Video File(s)
    QPushButton* PushButton3;  // Clear List (files)
    QPushButton* PushButton4;  // Add All File(s) In Folder
    QPushButton* PushButton5;  // Load Sample/Example Files
    QPushButton* PushButton7;  // Clear List (folders)
    QPushButton* PushButton15; // Add Folder(s)
    QPushButton* PushButton21; // Add All Subfolders In Folder
};

// Owns the commands that edit the file list and the folder list, and the play-list rebuild.
class MediaListController : public QObject {
    Q_OBJECT
public:
    MediaListController(const MediaListWidgets& widgets, AppServices& services,
                        QObject* parent = nullptr);

    // Rebuilds the play list from the file list and the folder list.
    void CorrelateListviewsWrapper();

private:
    MediaListWidgets m_widgets;
    AppServices& m_services;
};
