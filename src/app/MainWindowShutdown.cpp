#include "app/MainWindow.h"
#include "medialist/ListCodec.h"
#include "medialist/MediaListController.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "platform/SettingsStore.h"
#include "player/PasswordDialog.h"
#include "player/PasswordLock.h"
#include "slideshow/SlideshowController.h"
#include "player/PlayerWindow.h"

#include <QApplication>
#include <QCloseEvent>

void MainWindow::closeForSystem() {
    // For good: a close that waits in the password dialog meanwhile goes on without it.
    m_closingForSystem = true;
    for (PasswordDialog* asking : findChildren<PasswordDialog*>())
        asking->reject();
    close();
}

void MainWindow::lockDuringShow() {
    const bool locked = m_slideshow->isShowRunning() && PasswordLockIsOn(m_services.settings);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(!locked);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A locked show may be ended from the screen only with the password, unless the system
    // closes the window while it is asked for.
    if (!m_closingForSystem && m_slideshow->isShowRunning() &&
        PasswordLockIsOn(m_services.settings) && !AskPassword(this, m_services) &&
        !m_closingForSystem) {
        event->ignore();
        return;
    }
    m_slideshow->stopAndHideWindows();
    // A walk under way ends at once instead of keeping the process alive after the window; the
    // lists are stored as they stand, without what the walk had found.
    m_mediaLists->stopForClose();
    saveBeforeClosing();
    unloadPlayerWindows();
    event->accept();
}

void MainWindow::saveBeforeClosing() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_QueryUnload"), this);
    if (m_closingForSystem)
        report.writeToStandardError();
    // Each step writes what is unsaved, so that a write that fails is reported at its line.
    commitPassword();
    SettingsStore& store = m_services.settings;
    report.step(110, [&] {
        if (m_listsLoaded)
            SaveListSetting(store, QStringLiteral("Videos"), *fileList);
        store.flush();
    });
    report.step(122, [&] {
        if (m_listsLoaded)
            SaveListSetting(store, QStringLiteral("Listview5"), *folderList);
        store.flush();
    });
    report.step(124, [] { QCoreApplication::processEvents(); });
    report.step(126, [this] { m_slideshow->requestStop(); });
    report.step(128, [] { QCoreApplication::processEvents(); });
    report.step(130, [] { QCoreApplication::processEvents(); });
}

void MainWindow::unloadPlayerWindows() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Unload"), this);
    for (PlayerWindow* window : m_slideshow->loadedWindows())
        report.step(106, [window] { window->unload(); });
    report.step(112, [] { QCoreApplication::quit(); });
}
