#pragma once

#include <QDialog>

class Dialogs;
class QLabel;
class QPushButton;
class WindowPointer;

// The small window that lists the keys of a running slideshow.
class ShortcutKeysWindow : public QDialog {
    Q_OBJECT
public:
    ShortcutKeysWindow(Dialogs& dialogs, const QCursor& customPointer, QWidget* parent = nullptr);

    QLabel* keyLabel1;
    QLabel* keyLabel2;
    QLabel* keyLabel3;
    QLabel* keyLabel4;
    QLabel* keyLabel5;
    QPushButton* closeButton;

private:
    void load();
    void closeClicked();

    Dialogs& m_dialogs;
    WindowPointer* m_pointer;
};
