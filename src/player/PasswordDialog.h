#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <exception>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WindowPointer;
struct AppServices;

// "Enter Password": asks for the password that ends a locked show. Left without a key press
// for kIdleTimeout it closes itself as Cancel, so that a tap on a locked kiosk does not leave
// it over the show for good; it closes as Cancel too when the program hides or closes its
// parent, so that it never stays over a window that is gone. The typed password is checked on
// a worker thread; meanwhile, and while wrong passwords make the next try wait, it takes no
// answer and says why.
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
    // Why no answer is taken now: a check under way, or the wait before the next try.
    QLabel* statusLabel;

    // The right password was typed before the dialog closed.
    bool passwordAccepted() const { return m_passwordAccepted; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Each key press in the dialog starts the wait again; the parent's going closes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void confirmPassword();
    void answer(bool matches, std::exception_ptr failure);
    void cancel();
    void showReadiness();

    AppServices& m_services;
    WindowPointer* m_pointer;
    QTimer m_idleTimer;
    QTimer m_waitTicks; // counts the wait down on screen
    bool m_checking = false;
    bool m_passwordAccepted = false;
};
