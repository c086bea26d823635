/*
 * Builds the fixed-size password dialog, laid out in twips, and runs each step under an
 * ErrorReport with numbered labels. OK and Enter in the box both run PushButton1_Click, which
 * compares the typed text with the stored Password setting and, on a match, sets
 * Slideshow().bPasswordAccepted; a wrong one gets a message box. Either way the dialog then ends
 * as Accepted, so its result alone does not tell a right password from a wrong one. Cancel and the
 * idle timer end it as Rejected.
 */
#include "player/Form3.h"

#include "app/AppServices.h"
#include "app/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "player/PasswordLock.h"
#include "slideshow/SlideshowState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Form3::Form3(AppServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Enter Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("Arial"), 9);
    face.setBold(true);
    setFont(face);
    // 8040 by 1590 twips, and the user cannot resize it.
    setFixedSize(twips::toPixels(8040), twips::toPixels(1590));

    Frame1 = new QGroupBox(QStringLiteral("Password"), this);
    Frame1->setGeometry(twips::rect(120, 120, 7800, 840));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setGeometry(twips::rect(240, 300, 7300, 345));
    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setGeometry(twips::rect(120, 1080, 3840, 405));
    PushButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton2->setGeometry(twips::rect(4080, 1080, 3840, 405));
    // Enter in the box is the OK button; no button takes Enter for itself.
    PushButton1->setAutoDefault(false);
    PushButton2->setAutoDefault(false);

    // The buttons get the custom cursor, which Form_Load sets only when HAND-M.CUR is in the
    // program folder; the frame keeps the default one.
    m_pointer->watch(Frame1, WindowPointer::Default);
    m_pointer->watch(PushButton1, WindowPointer::Custom);
    m_pointer->watch(PushButton2, WindowPointer::Custom);
    connect(PushButton1, &QPushButton::clicked, this, &Form3::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form3::PushButton2_Click);
    connect(Text2, &QLineEdit::returnPressed, this, &Form3::PushButton1_Click);

    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(kIdleTimeout);
    // A wait that runs out takes the Cancel path, so the dialog ends as Rejected.
    connect(&m_idleTimer, &QTimer::timeout, this, &Form3::PushButton2_Click);
    installEventFilter(this);
    // Key presses reach the focused child, such as Text2, rather than the dialog, so each child is
    // watched too. Only children that exist at this point are watched; all of them are made above.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    Form_Load();
}

void Form3::setIdleTimeout(std::chrono::milliseconds timeout) {
    m_idleTimer.setInterval(timeout);
    // Restarting only a running timer keeps a dialog that is not yet shown from starting its wait
    // early.
    if (m_idleTimer.isActive())
        m_idleTimer.start();
}

void Form3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The wait counts from the show, not from construction.
    m_idleTimer.start();
}

bool Form3::eventFilter(QObject* watched, QEvent* event) {
    // Only a running wait is restarted: once OK has stopped it, key presses after that cannot
    // bring the timeout back.
    if (event->type() == QEvent::KeyPress && m_idleTimer.isActive())
        m_idleTimer.start();
    // The event is passed on, not consumed, so typing still reaches the box.
    return QDialog::eventFilter(watched, event);
}

void Form3::Form_Load() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.Form_Load"), this);
    report.step(100, [this] { ResetFormColours(this); });
    report.step(102, [this] { setWindowIcon(QApplication::windowIcon()); });
    const QString cursorFile = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
    // Step 106 runs only when the cursor file exists.
    if (report.test(104, [&] { return QFileInfo::exists(cursorFile); })) {
        report.step(106, [&] {
            if (const auto cursor = WindowPointer::loadCursorFile(cursorFile))
                m_pointer->setCustomCursor(*cursor);
        });
    }
}

void Form3::PushButton1_Click() {
    // The answer is given: the dialog closes after it, once a wrong one's box has been read.
    m_idleTimer.stop();
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton1_Click"), this);
    bool matches = false;
    report.step(100, [&] {
        matches = PasswordMatches(
            m_services.settings.getSetting(QStringLiteral("Password"), QString()), Text2->text());
    });
    if (matches)
        report.step(102, [] { Slideshow().bPasswordAccepted = true; });
    else
        report.step(104, [this] {
            m_services.dialogs.messageBox(this, QStringLiteral("Invalid Password."),
                                          MessageButtons::Ok, MessageIcon::None,
                                          ApplicationTitle());
        });
    report.step(106, [this] { done(QDialog::Accepted); });
}

void Form3::PushButton2_Click() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form3.PushButton2_Click"), this);
    report.step(100, [this] { done(QDialog::Rejected); });
}

void Form3::closeEvent(QCloseEvent* event) {
    // Accepts without calling QDialog::closeEvent, so closing from the title bar ends the dialog
    // without running PushButton2_Click.
    event->accept();
}
