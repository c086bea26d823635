#include "player/PasswordDialog.h"

#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/PasswordEntry.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "player/PasswordLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog::PasswordDialog(AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("Arial"), 9);
    face.setBold(true);
    setFont(face);
    setFixedSize(twips::toPixels(8040), twips::toPixels(1590));

    passwordFrame = new QGroupBox(QStringLiteral("Password"), this);
    passwordFrame->setGeometry(twips::rect(120, 120, 7800, 840));
    passwordEdit = new QLineEdit(passwordFrame);
    passwordEdit->setObjectName(QStringLiteral("Text2"));
    MakePasswordEntry(passwordEdit);
    passwordEdit->setGeometry(twips::rect(240, 300, 7300, 345));
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(twips::rect(120, 1080, 3840, 405));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setGeometry(twips::rect(4080, 1080, 3840, 405));
    // Enter in the box is the OK button; no button takes Enter for itself.
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);

    m_pointer->watch(passwordFrame, WindowPointer::Default);
    m_pointer->watch(okButton, WindowPointer::Custom);
    m_pointer->watch(cancelButton, WindowPointer::Custom);
    connect(okButton, &QPushButton::clicked, this, &PasswordDialog::confirmPassword);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordDialog::cancel);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &PasswordDialog::confirmPassword);

    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleTimeout);
    connect(&m_idleTimer, &QTimer::timeout, this, &PasswordDialog::cancel);
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    load();
}

void PasswordDialog::setIdleTimeout(std::chrono::milliseconds timeout) {
    m_idleTimer.setInterval(timeout);
    if (m_idleTimer.isActive())
        m_idleTimer.start();
}

void PasswordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_idleTimer.start();
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_idleTimer.isActive())
        m_idleTimer.start();
    return QDialog::eventFilter(watched, event);
}

void PasswordDialog::load() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.Form_Load"), this);
    report.step(100, [this] { ResetFormColours(this); });
    report.step(102, [this] { setWindowIcon(QApplication::windowIcon()); });
    const QString cursorFile = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
    if (report.test(104, [&] { return QFileInfo::exists(cursorFile); })) {
        report.step(106, [&] {
            if (const auto cursor = WindowPointer::loadCursorFile(cursorFile))
                m_pointer->setCustomCursor(*cursor);
        });
    }
}

void PasswordDialog::confirmPassword() {
    // The answer is given: the dialog closes after it, once a wrong one's box has been read.
    m_idleTimer.stop();
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton1_Click"), this);
    bool matches = false;
    report.step(100, [&] {
        matches = PasswordMatches(
            m_services.settings.getSetting(QStringLiteral("Password"), QString()), passwordEdit->text());
    });
    if (matches)
        report.step(102, [this] { m_passwordAccepted = true; });
    else
        report.step(104, [this] {
            m_services.dialogs.messageBox(this, QStringLiteral("Invalid Password."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
        });
    report.step(106, [this] { done(QDialog::Accepted); });
}

void PasswordDialog::cancel() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton2_Click"), this);
    report.step(100, [this] { done(QDialog::Rejected); });
}

void PasswordDialog::closeEvent(QCloseEvent* event) {
    event->accept();
}
