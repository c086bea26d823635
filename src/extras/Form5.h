#pragma once

#include <QDialog>

class Dialogs;
class QLabel;
class QPushButton;
class WindowPointer;

// The small window that lists the keys of a running slideshow.
class Form5 : public QDialog {
    Q_OBJECT
public:
    Form5(Dialogs& dialogs, const QCursor& customPointer, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* PushButton2;

private:
    void Form_Load();
    void PushButton2_Click();

    Dialogs& m_dialogs;
    WindowPointer* m_pointer;
};
