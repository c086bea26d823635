/*
 * Builds the password dialog, laid out in twips, and runs its answer flow. OK or Enter calls
 * confirmPassword, which hands the stored and typed passwords to passwordChecks; the result comes
 * back later through answer. m_checking and the wait from waitBeforeNextTry block further tries,
 * and showReadiness shows both in the OK button and the status line. m_idleTimer cancels the
 * dialog after silence and each key press restarts it; the program hiding the parent rejects it.
 * Each handler runs its steps through ErrorReport under the numbered labels below.
 */
#include "player/PasswordDialog.h"

#include "platform/AppServices.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/PasswordChecks.h"
#include "platform/PasswordEntry.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// "Form3.Form_Load"
namespace load_label {
// Step labels that ErrorReport gives for each step of load().
constexpr int kColours = 100;
constexpr int kIcon = 102;
constexpr int kPointerFileExists = 104;
constexpr int kLoadPointer = 106;
} // namespace load_label

// "Form3.PushButton1_Click": OK, and Enter in the box.
namespace ok_label {
// confirmPassword and answer report under the same routine name, so kCheck covers both a check
// that fails to start and a failure the worker returns.
constexpr int kCheck = 100;
constexpr int kAccept = 102;
constexpr int kRefuse = 104;
constexpr int kClose = 106;
} // namespace ok_label

// "Form3.PushButton2_Click"
constexpr int kCancelCloses = 100;

} // namespace

namespace {
// Below the buttons, a line for what the dialog waits for.
constexpr int kStatusLineTwips = 300;
} // namespace

PasswordDialog::PasswordDialog(AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("Arial"), 9);
    face.setBold(true);
    setFont(face);
    // The height adds the 300-twip status line to the designed 1590, so 1890 twips in all.
    setFixedSize(twips::toPixels(8040), twips::toPixels(1590 + kStatusLineTwips));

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
    statusLabel = new QLabel(this);
    statusLabel->setGeometry(twips::rect(120, 1560, 7800, 255));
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
    m_waitTicks.setInterval(std::chrono::milliseconds(200));
    connect(&m_waitTicks, &QTimer::timeout, this, &PasswordDialog::showReadiness);
    installEventFilter(this);
    // Watching the dialog and each child built above lets a key press anywhere restart the idle
    // wait; the parent is watched for its Hide.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    if (parent)
        parent->installEventFilter(this);
    load();
    // Run once at construction so that a wait passwordChecks already reports disables OK and shows
    // in the status line before the dialog appears.
    showReadiness();
}

void PasswordDialog::setIdleTimeout(std::chrono::milliseconds timeout) {
    m_idleTimer.setInterval(timeout);
    if (m_idleTimer.isActive())
        m_idleTimer.start();
}

void PasswordDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The idle wait starts only on show, so a dialog that is built but not yet shown never cancels
    // itself.
    m_idleTimer.start();
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        // The window manager's hides (a minimised window) leave the window there.
        if (event->type() == QEvent::Hide && !event->spontaneous() && isVisible())
            done(QDialog::Rejected);
        return false;
    }
    // Only a running timer is restarted, so once confirmPassword stops it, key presses do not
    // bring the idle cancel back.
    if (event->type() == QEvent::KeyPress && m_idleTimer.isActive())
        m_idleTimer.start();
    return QDialog::eventFilter(watched, event);
}

void PasswordDialog::load() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.Form_Load"), this);
    report.step(load_label::kColours, [this] { ResetFormColours(this); });
    report.step(load_label::kIcon, [this] { setWindowIcon(QApplication::windowIcon()); });
    const QString cursorFile = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
    // Without the cursor file, no custom cursor is set.
    if (report.test(load_label::kPointerFileExists,
                    [&] { return QFileInfo::exists(cursorFile); })) {
        report.step(load_label::kLoadPointer, [&] {
            if (const auto cursor = WindowPointer::loadCursorFile(cursorFile))
                m_pointer->setCustomCursor(*cursor);
        });
    }
}

void PasswordDialog::confirmPassword() {
    // OK is disabled in these cases, but Enter in the box still reaches here, so the same guard is
    // repeated.
    if (m_checking || m_services.passwordChecks->waitBeforeNextTry().count() > 0)
        return;
    // The answer is given: the dialog closes after it, once a wrong one's box has been read.
    m_idleTimer.stop();
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton1_Click"), this);
    report.step(ok_label::kCheck, [this] {
        m_services.passwordChecks->check(
            m_services.settings.getSetting(settings_key::kPassword, QString()),
            passwordEdit->text(), this,
            [this](bool matches, std::exception_ptr failure) { answer(matches, failure); });
        // Set only if check returned without throwing inside the step.
        m_checking = true;
    });
    showReadiness();
    // A check that never started is answered as a wrong password: the Invalid Password box shows,
    // and the dialog still closes.
    if (!m_checking)
        answer(false, nullptr);
}

void PasswordDialog::answer(bool matches, std::exception_ptr failure) {
    // Cleared before showReadiness so that OK can be enabled again.
    m_checking = false;
    // Cancelled meanwhile: the answer comes too late.
    if (!isVisible())
        return;
    showReadiness();
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton1_Click"), this);
    if (failure)
        report.step(ok_label::kCheck, [&] { std::rethrow_exception(failure); });
    if (matches) {
        report.step(ok_label::kAccept, [this] { m_passwordAccepted = true; });
    } else {
        // The message box is modal and serves events, during which the parent's hide can end the
        // dialog or its owner can delete it.
        const QPointer<PasswordDialog> alive(this);
        report.step(ok_label::kRefuse, [this] {
            m_services.dialogs.messageBox(this, QStringLiteral("Invalid Password."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
        });
        // Its window may have gone while the box was open, and the dialog with it.
        if (!alive || !isVisible())
            return;
    }
    // A right and a wrong answer both end here as Accepted; callers tell them apart by
    // passwordAccepted, not by the result.
    report.step(ok_label::kClose, [this] { done(QDialog::Accepted); });
}

void PasswordDialog::showReadiness() {
    const std::chrono::milliseconds wait = m_services.passwordChecks->waitBeforeNextTry();
    // OK is enabled only when no check is running and no wait remains.
    okButton->setEnabled(!m_checking && wait.count() == 0);
    if (m_checking)
        statusLabel->setText(QStringLiteral("Checking the password..."));
    else if (wait.count() > 0)
        statusLabel->setText(QStringLiteral("Wait %1 s before the next try.")
                                 .arg(std::chrono::ceil<std::chrono::seconds>(wait).count()));
    else
        statusLabel->clear();
    // While a wait remains, m_waitTicks calls back here every 200 ms to count the label down, and
    // it stops once the wait reaches zero.
    if (wait.count() == 0)
        m_waitTicks.stop();
    else if (!m_waitTicks.isActive())
        m_waitTicks.start();
}

void PasswordDialog::cancel() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton2_Click"), this);
    // The idle timeout, the Cancel button and the parent's hide all end the dialog here as
    // Rejected.
    report.step(kCancelCloses, [this] { done(QDialog::Rejected); });
}

void PasswordDialog::closeEvent(QCloseEvent* event) {
    // The close button is always accepted without calling QDialog::closeEvent, and
    // passwordAccepted keeps whatever value it had.
    event->accept();
}
