#pragma once

#include "app/AppServices.h"

#include <QTimer>
#include <QWidget>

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
// Its controls keep their designer names; other windows read them while a show runs.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(AppServices& services, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up: restores the options and both lists and rebuilds the play list. Runs once,
    // before the window is shown.
    void Form_Load();

    // Stores a password still being typed; call before anything reads "Password".
    void CommitPassword();

    // Closes the window for the system (logout, a termination signal): no password is asked.
    void CloseForSystem();

    AppServices& services() { return m_services; }
    WindowPointer& pointer() { return *m_pointer; }
    MediaListController& mediaLists() { return *m_mediaLists; }
    SlideshowController& slideshow() { return *m_slideshow; }

    ListView* ListView1; // file list
    ListView* ListView2; // play list, never shown
    ListView* ListView5; // folder list

    QPushButton* PushButton1;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
    QPushButton* PushButton4;
    QPushButton* PushButton5;
    QPushButton* PushButton6;
    QPushButton* PushButton7;
    QPushButton* PushButton8;
    QPushButton* PushButton9;
    QPushButton* PushButton15;
    QPushButton* PushButton21;

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* Frame4;
    QGroupBox* Frame5;
    QGroupBox* Frame6;
    QGroupBox* Frame7;
    QGroupBox* Frame9;

    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QCheckBox* Check5;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLabel* Label1;

    QTimer Timer2;
    QTimer Timer4;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildButtons();
    void buildOptions();
    void connectOptions();
    void watchPointer();

    // While a show runs with the password lock on, the window's controls take no input.
    void LockDuringShow();

    void ApplySkinIfPresent();
    void Form_QueryUnload();
    void Form_Unload();

    // Options panel handlers.
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Option1to3_Click();
    void Option4to5_Click();
    void NumericCheck(QLineEdit* box);
    void SaveOption(const QString& key, const QString& value);

    // Help buttons.
    void PushButton6_Click();
    void PushButton8_Click();
    void PushButton9_Click();

    AppServices& m_services;
    WindowPointer* m_pointer;
    PasswordField* m_password;
    MediaListController* m_mediaLists;
    SlideshowController* m_slideshow;
    bool m_checkingNumber = false;
    bool m_closingForSystem = false;
};
