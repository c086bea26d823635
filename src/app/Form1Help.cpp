/*
 * Handles the main window's three help buttons. Two show a fixed text in an OK box captioned with
 * the application title; the third opens the shortcut-key window modally, passing the window
 * pointer's custom cursor. Each runs its work as step 100 of an ErrorReport named after its
 * handler.
 */
#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "extras/Form5.h"
#include "extras/HelpTexts.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/WindowPointer.h"

void Form1::PushButton6_Click() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton6_Click"), this);
    report.step(100, [this] {
        m_services.dialogs.messageBox(this, HelpText(), MessageButtons::Ok, MessageIcon::None,
                                      ApplicationTitle());
    });
}

void Form1::PushButton9_Click() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton9_Click"), this);
    report.step(100, [this] {
        m_services.dialogs.messageBox(this, PictureTimeText(), MessageButtons::Ok,
                                      MessageIcon::None, ApplicationTitle());
    });
}

void Form1::PushButton8_Click() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.PushButton8_Click"), this);
    report.step(100, [this] {
        Form5 keys(m_services.dialogs, m_pointer->customCursor(), this);
        m_services.dialogs.showModal(keys);
    });
}
