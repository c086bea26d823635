#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class WindowPointer;
struct AppServices;

// "Enter Password": asks for the password that ends a locked show.
class Form3 : public QDialog {
    Q_OBJECT
public:
    Form3(AppServices& services, QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLineEdit* Text2;
    QPushButton* PushButton1; // OK
    QPushButton* PushButton2; // Cancel

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void PushButton1_Click();
    void PushButton2_Click();

    AppServices& m_services;
    WindowPointer* m_pointer;
};
