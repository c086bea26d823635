#include "app/MainWindow.h"
#include "medialist/ListCodec.h"
#include "medialist/MediaListController.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

namespace {

// "Form1.Form_QueryUnload": the lists are saved and the show is stopped before the window goes.
namespace query_unload_label {
constexpr int kSaveFileList = 110;
constexpr int kSaveFolderList = 122;
constexpr int kPendingEvents = 124;
constexpr int kRequestStop = 126;
constexpr int kEventsAfterStop = 128;
constexpr int kMoreEventsAfterStop = 130;
} // namespace query_unload_label

// "Form1.Form_Unload": the player windows are unloaded and the program ends.
namespace unload_label {
constexpr int kUnloadPlayerWindow = 106;
constexpr int kQuit = 112;
} // namespace unload_label

} // namespace

void MainWindow::closeForSystem() {
    // For good: a close that waits in the password dialog meanwhile goes on without it.
    m_closingForSystem = true;
    // Whatever box is open closes, and none opens any more, not even at start-up.
    Dialogs& dialogs = m_services.dialogs;
    const bool inBox = dialogs.boxOpen();
    dialogs.closeForGood();
    // A box waits inside the code that opened it (start-up, a show's step): that code goes on
    // first, as closing under it would take its windows away while it still runs.
    if (inBox)
        QTimer::singleShot(0, this, &QWidget::close);
    else
        close();
}

void MainWindow::lockDuringShow() {
    const bool locked = m_slideshow->isShowRunning() && PasswordLockIsOn(m_services.settings);
    for (QWidget* control : m_designed->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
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
    // Lists not yet whole stay as stored. The close may come from inside a restore step that
    // serves events, so the task ends itself once that step has returned.
    if (m_listRestore)
        m_listRestore->cancel();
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
    // Everything is written, changed or not: another copy of the program may have written its
    // own lists and options meanwhile, and the copy closed last wins.
    constexpr SettingsStore::Unchanged kWriteAll = SettingsStore::Unchanged::Write;
    commitPassword();
    SettingsStore& store = m_services.settings;
    report.step(query_unload_label::kSaveFileList, [&] {
        for (const auto& [key, value] : optionSettings())
            store.saveSetting(key, value, kWriteAll);
        store.saveSetting(settings_key::kPassword,
                          store.getSetting(settings_key::kPassword, QString()), kWriteAll);
        if (m_listsLoaded)
            SaveListSetting(store, settings_key::kFileList, *fileList, kWriteAll);
        store.flush();
    });
    report.step(query_unload_label::kSaveFolderList, [&] {
        if (m_listsLoaded)
            SaveListSetting(store, settings_key::kFolderList, *folderList, kWriteAll);
        store.flush();
    });
    report.step(query_unload_label::kPendingEvents, [] { QCoreApplication::processEvents(); });
    report.step(query_unload_label::kRequestStop, [this] { m_slideshow->requestStop(); });
    report.step(query_unload_label::kEventsAfterStop, [] { QCoreApplication::processEvents(); });
    report.step(query_unload_label::kMoreEventsAfterStop,
                [] { QCoreApplication::processEvents(); });
}

void MainWindow::unloadPlayerWindows() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Unload"), this);
    for (PlayerWindow* window : m_slideshow->loadedWindows())
        report.step(unload_label::kUnloadPlayerWindow, [window] { window->unload(); });
    report.step(unload_label::kQuit, [] { QCoreApplication::quit(); });
}
