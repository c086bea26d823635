/*
 * Closes the Form1 window in a fixed order: closeEvent may refuse a close of a running locked show
 * unless the password is given, then stops the show, saves through Form_QueryUnload and unloads
 * through Form_Unload before accepting. CloseForSystem raises m_closingForSystem only around its
 * own close(), which skips the password and sets the query step's report to write to standard
 * error. LockDuringShow enables or disables the direct child controls to follow a locked show.
 */
#include "app/Form1.h"
#include "app/ListCodec.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowController.h"
#include "slideshow/SlideshowState.h"

#include <QApplication>
#include <QCloseEvent>

void Form1::CloseForSystem() {
    // close() delivers the close event before it returns, so closeEvent and Form_QueryUnload see
    // the flag, and any later close sees false again.
    m_closingForSystem = true;
    close();
    m_closingForSystem = false;
}

void Form1::LockDuringShow() {
    const bool locked = m_slideshow->isShowRunning() && PasswordLockIsOn(m_services.settings);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // ListView2 is left as it is whether or not the lock holds.
        if (control != ListView2)
            control->setEnabled(!locked);
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // A locked show may be ended from the screen only with the password.
    if (!m_closingForSystem && m_slideshow->isShowRunning() &&
        PasswordLockIsOn(m_services.settings) && !AskPassword(this, m_services)) {
        // Ignoring the event keeps the window open and the show running.
        event->ignore();
        return;
    }
    // The show is stopped and its windows hidden before anything is saved or unloaded.
    m_slideshow->stopAndHideWindows();
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

void Form1::Form_QueryUnload() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_QueryUnload"), this);
    if (m_closingForSystem)
        report.writeToStandardError();
    report.step(
        110, [&] { SaveListSetting(m_services.settings, QStringLiteral("Videos"), *ListView1); });
    report.step(122, [&] {
        SaveListSetting(m_services.settings, QStringLiteral("Listview5"), *ListView5);
    });
    CommitPassword();
    report.step(124, [] { QCoreApplication::processEvents(); });
    // The stop flag is set between event passes, so events queued before it and those it causes
    // are handled before Form_Unload runs.
    report.step(126, [] { Slideshow().bStopSlideshow = true; });
    report.step(128, [] { QCoreApplication::processEvents(); });
    report.step(130, [] { QCoreApplication::processEvents(); });
}

void Form1::Form_Unload() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Unload"), this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* player = qobject_cast<PlayerWindow*>(window);
        const QString name = window->objectName();
        if (player && (name == QLatin1String("Form2") || name == QLatin1String("Form4")))
            report.step(106, [player] { player->unload(); });
    }
    report.step(112, [] { QCoreApplication::quit(); });
}
