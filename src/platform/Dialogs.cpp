/*
 * Sends every message box through one counted entry point. It logs boxes that nobody may answer,
 * and once the program is ending it only logs them.
 */
#include "platform/Dialogs.h"

#include <QDebug>

namespace {

// A box's caption and text as one line of the log.
void logBox(const QString& text, const QString& caption) {
    qWarning().noquote() << caption + QStringLiteral(": ") + text.simplified();
}

} // namespace

void Dialogs::setUnattended(std::function<bool()> unattended, std::chrono::milliseconds wait) {
    m_unattended = std::move(unattended);
    m_unattendedWait = wait;
}

MessageResult Dialogs::messageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                                  MessageIcon icon, const QString& caption) {
    if (m_closedForGood) {
        logBox(text, caption);
        // No is the cancelling answer of a Yes/No box; an OK box can only answer Ok.
        return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
    }
    std::optional<std::chrono::milliseconds> closeAfter;
    // The predicate is asked again each time a box opens.
    if (m_unattended && m_unattended()) {
        logBox(text, caption);
        closeAfter = m_unattendedWait;
    }
    // The count makes boxes opened while another is shown emit boxesClosed only when the last one
    // closes.
    ++m_openBoxes;
    const MessageResult answer = showMessageBox(owner, text, buttons, icon, caption, closeAfter);
    if (--m_openBoxes == 0)
        emit boxesClosed();
    return answer;
}

void Dialogs::closeForGood() {
    m_closedForGood = true;
    closeOpenWindows();
}
