#include "platform/ApplicationTitle.h"
#include "app/MainWindow.h"
#include "extras/ShortcutKeysWindow.h"
#include "extras/HelpTexts.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/WindowPointer.h"

void MainWindow::showHelp() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton6_Click"), this);
    report.step(100, [this] {
        m_services.dialogs.messageBox(this, HelpText(), MessageButtons::Ok, MessageIcon::None,
                                      ApplicationTitle());
    });
}

void MainWindow::showPictureTimeHelp() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton9_Click"), this);
    report.step(100, [this] {
        m_services.dialogs.messageBox(this, PictureTimeText(), MessageButtons::Ok,
                                      MessageIcon::None, ApplicationTitle());
    });
}

void MainWindow::showShortcutKeys() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton8_Click"), this);
    report.step(100, [this] {
        ShortcutKeysWindow keys(m_services.dialogs, m_pointer->customCursor(), this);
        m_services.dialogs.showModal(keys);
    });
}
