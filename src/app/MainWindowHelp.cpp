/*
 * Runs the main window's three help buttons: Help, the "?" beside the picture time, and Show
 * Shortcut Keys. Each handler opens an ErrorReport under its handler's name and does its whole
 * work in one step, labelled by a constant from the anonymous namespace. The message boxes and the
 * modal window go through the dialogs service.
 */
#include "app/MainWindow.h"
#include "extras/HelpTexts.h"
#include "extras/ShortcutKeysWindow.h"
#include "platform/ApplicationTitle.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/WindowPointer.h"

namespace {

// "Form1.PushButton6_Click": Help.
namespace help_label {
// Every handler has a single step, so each of the three labels is 100.
constexpr int kShowHelp = 100;
} // namespace help_label

// "Form1.PushButton9_Click": the "?" beside the picture time.
namespace picture_time_help_label {
constexpr int kShowPictureTimeHelp = 100;
} // namespace picture_time_help_label

// "Form1.PushButton8_Click": Show Shortcut Keys.
namespace shortcut_keys_label {
constexpr int kShowShortcutKeys = 100;
} // namespace shortcut_keys_label

} // namespace

void MainWindow::showHelp() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton6_Click"), this);
    report.step(help_label::kShowHelp, [this] {
        // A plain box holding the help text, with only an OK button, titled with the application
        // title.
        m_services.dialogs.messageBox(this, HelpText(), MessageButtons::Ok, MessageIcon::None,
                                      ApplicationTitle());
    });
}

void MainWindow::showPictureTimeHelp() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton9_Click"), this);
    report.step(picture_time_help_label::kShowPictureTimeHelp, [this] {
        m_services.dialogs.messageBox(this, PictureTimeText(), MessageButtons::Ok,
                                      MessageIcon::None, ApplicationTitle());
    });
}

void MainWindow::showShortcutKeys() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton8_Click"), this);
    report.step(shortcut_keys_label::kShowShortcutKeys, [this] {
        // keys is local to the step, so it is destroyed once showModal returns and the step ends.
        ShortcutKeysWindow keys(m_services.dialogs, m_pointer->customCursor(), this);
        m_services.dialogs.showModal(keys);
    });
}
