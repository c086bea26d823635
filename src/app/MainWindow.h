#pragma once

#include "medialist/ListCodec.h"
#include "platform/AppServices.h"
#include "platform/SlicedTask.h"
#include "slideshow/ShowOptions.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class ListView;
class MediaListController;
class PasswordField;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SlideshowController;
class WindowPointer;

// The main window: the file and folder lists on the left, the slideshow options on the right.
// A running show reads the options through ShowOptions, as the controls stand at that moment.
class MainWindow : public QWidget, public ShowOptions {
    Q_OBJECT
public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up, run once before the window is shown: restores the options, then both lists, and
    // rebuilds the play list. With OnceShown the lists wait for the event loop, so that the window
    // is on screen at once, and painted and responsive while long lists load and a big folder
    // list is walked.
    enum class StartupLists { Now, OnceShown };
    void load(StartupLists lists = StartupLists::Now);

    // Starts the show as the Start button does, once start-up has restored the lists and
    // rebuilt the play list (at once if it has).
    void startSlideshowOnceLoaded();
    // The Start Slideshow button's command.
    void startSlideshow();

    // Stores a password still being typed; call before anything reads "Password".
    void commitPassword();

    // Closes the window for the system (logout, a termination signal): no password is asked.
    void closeForSystem();

    AppServices& services() { return m_services; }
    WindowPointer& pointer() { return *m_pointer; }
    MediaListController& mediaLists() { return *m_mediaLists; }
    SlideshowController& slideshow() { return *m_slideshow; }

    bool fullscreenMode() const override;
    bool sizeableMode() const override;
    bool severalWindowsMode() const override;
    bool randomOrder() const override;
    bool inOrder() const override;
    bool randomStart() const override;
    bool passwordLock() const override;
    bool mute() const override;
    bool loop() const override;
    int playLengthValue() const override;
    QString playLengthText() const override;
    QString pictureTimeText() const override;
    QString windowCountText() const override;
    QScreen* showScreen() const override;
    bool shuffleWithoutRepeats() const override;
    bool showFileName() const override;
    bool fitWallToScreen() const override;
    bool showOnEveryMonitor() const override;

    ListView* fileList;
    ListView* folderList;

    QPushButton* addFilesButton;
    QPushButton* startButton;
    QPushButton* clearFilesButton;
    QPushButton* addFolderFilesButton;
    QPushButton* sampleFilesButton;
    QPushButton* helpButton;
    QPushButton* clearFoldersButton;
    QPushButton* shortcutKeysButton;
    QPushButton* pictureTimeHelpButton;
    QPushButton* addFolderButton;
    QPushButton* addSubfoldersButton;
    QPushButton* moreOptionsButton;

    QGroupBox* playModeFrame;
    QGroupBox* randomStartFrame;
    QGroupBox* passwordFrame;
    QGroupBox* loopFrame;
    QGroupBox* playLengthFrame;
    QGroupBox* audioFrame;
    QGroupBox* pictureTimeFrame;
    QGroupBox* orderFrame;

    QRadioButton* fullscreenModeOption;
    QRadioButton* sizeableModeOption;
    QRadioButton* severalWindowsModeOption;
    QRadioButton* randomOrderOption;
    QRadioButton* inOrderOption;
    QCheckBox* randomStartCheck;
    QCheckBox* muteCheck;
    QCheckBox* loopCheck;
    QCheckBox* playLengthCheck;
    QCheckBox* passwordCheck;
    QLineEdit* playLengthEdit;
    QLineEdit* passwordEdit;
    QLineEdit* windowCountEdit;
    QLineEdit* pictureTimeEdit;
    QLabel* pictureTimeLabel;

signals:
    // A start asked for before there was anything to play waits for media, or no longer does.
    void waitingForMediaChanged(bool waiting);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScrolledArea();
    void buildLists();
    void buildButtons();
    void buildOptions();
    void connectOptions();
    void watchPointer();
    // Shows a long walk's progress in the caption, and after each rebuild the number of items
    // on the Start Slideshow button's tooltip.
    void showListActivity();

    // While a show runs with the password lock on, the window's controls take no input.
    void lockDuringShow();

    QString storedSetting(const QString& key, const char* defaultText) const;
    // Restoring the file list and the folder list, then rebuilding the play list, in steps
    // that can be run in slices.
    QList<SlicedTask::Step> listRestoreSteps();
    // Adds the next rows of a stored list; true once the list is whole.
    bool restoreRows(std::optional<listcodec::PieceReader>& reader, ListView& list, int fillLine,
                     bool (*isRow)(const QString& piece));
    void applySkinIfPresent();
    void saveBeforeClosing();
    void unloadPlayerWindows();

    // How many items a show of the options as they stand needs: one for each window of a wall.
    int itemsForTheShow() const;

    // Options panel handlers.
    void randomStartChanged();
    void muteChanged();
    void loopChanged();
    void playLengthChanged();
    void passwordLockChanged();
    void playModeChanged();
    void playOrderChanged();
    void checkNumeric(QLineEdit* box);
    // Every option of the panel under its key, in the form stored, as its control shows it.
    QList<std::pair<QString, QString>> optionSettings() const;
    void saveOption(const QString& key);

    // Help buttons.
    void showHelp();
    void showShortcutKeys();
    void showPictureTimeHelp();

    void showMoreOptions();

    AppServices& m_services;
    WindowPointer* m_pointer;
    // The controls at their designed places, scrolled when the window is smaller.
    QWidget* m_designed;
    PasswordField* m_password;
    MediaListController* m_mediaLists;
    SlideshowController* m_slideshow;
    bool m_checkingNumber = false;
    bool m_closingForSystem = false;
    // Until start-up has restored the lists, closing leaves the stored ones as they are.
    bool m_listsLoaded = false;
    bool m_startOnceLoaded = false;
    // The restore of long lists, while it runs.
    QPointer<SlicedTask> m_listRestore;
};
