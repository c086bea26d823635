#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>

class QGroupBox;
class QLineEdit;
class QPushButton;
class WindowPointer;
struct AppServices;

// "Enter Password": asks for the password that ends a locked show. Left without a key press
// for kIdleTimeout it closes itself as Cancel, so that a tap on a locked kiosk does not leave
// it over the show for good.
class Form3 : public QDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIdleTimeout{30};

    Form3(AppServices& services, QWidget* parent = nullptr);

    std::chrono::milliseconds idleTimeout() const { return m_idleTimer.intervalAsDuration(); }
    // Lets a test wait less than kIdleTimeout; a wait already running starts again.
    void setIdleTimeout(std::chrono::milliseconds timeout);

    QGroupBox* Frame1;
    QLineEdit* Text2;
    QPushButton* PushButton1; // OK
    QPushButton* PushButton2; // Cancel

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Each key press in the dialog starts the wait again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void PushButton1_Click();
    void PushButton2_Click();

    AppServices& m_services;
    WindowPointer* m_pointer;
    QTimer m_idleTimer;
};
