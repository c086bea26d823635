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
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kIdleTimeout{30};

    PasswordDialog(AppServices& services, QWidget* parent = nullptr);

    std::chrono::milliseconds idleTimeout() const { return m_idleTimer.intervalAsDuration(); }
    // Lets a test wait less than kIdleTimeout; a wait already running starts again.
    void setIdleTimeout(std::chrono::milliseconds timeout);

    QGroupBox* passwordFrame;
    QLineEdit* passwordEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;

    // The right password was typed before the dialog closed.
    bool passwordAccepted() const { return m_passwordAccepted; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Each key press in the dialog starts the wait again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void confirmPassword();
    void cancel();

    AppServices& m_services;
    WindowPointer* m_pointer;
    QTimer m_idleTimer;
    bool m_passwordAccepted = false;
};
