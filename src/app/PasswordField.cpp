/*
 * Wraps a line edit so that the store holds only a hash of what was typed. Each edit marks the
 * password pending and restarts a 300 ms single-shot timer, and the timeout commits it. restore
 * shows a mask for a stored password, and the event filter selects that mask so that typing
 * replaces it.
 */
#include "app/PasswordField.h"

#include "platform/Failure.h"
#include "platform/PasswordEntry.h"
#include "platform/PasswordHash.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QEvent>
#include <QLineEdit>

const QString PasswordField::kMask = QStringLiteral("********");

namespace {
constexpr int kTypingPauseMs = 300;
} // namespace

PasswordField::PasswordField(QLineEdit* edit, SettingsStore& settings, password::Cost cost,
                             QObject* parent)
    : QObject(parent), m_edit(edit), m_settings(settings), m_cost(cost) {
    MakePasswordEntry(m_edit);
    m_pause.setSingleShot(true);
    m_pause.setInterval(kTypingPauseMs);
    // The timeout has no caller to hand a Failure to, so the failure is logged instead.
    connect(&m_pause, &QTimer::timeout, this, [this] {
        try {
            commit();
        } catch (const Failure& failure) {
            qWarning("%s", failure.what());
        }
    });
    connect(m_edit, &QLineEdit::textEdited, this, &PasswordField::onEdited);
    m_edit->installEventFilter(this);
}

void PasswordField::restore(const QString& stored) {
    // Drops any pending edit, so a later commit cannot overwrite the restored value.
    m_pending = false;
    if (stored.isEmpty()) {
        m_masked = false;
        m_edit->clear();
        return;
    }
    showMask();
    if (!password::isHash(stored))
        m_settings.saveSetting(settings_key::kPassword, password::hash(stored, m_cost));
}

void PasswordField::commit() {
    // Stops the timer, so a direct call (as at shutdown) is not followed by a second commit.
    m_pause.stop();
    if (!m_pending)
        return;
    m_pending = false;
    const QString typed = m_edit->text();
    // An empty box stores an empty value, which clears the password.
    m_settings.saveSetting(settings_key::kPassword,
                           typed.isEmpty() ? QString() : password::hash(typed, m_cost));
}

void PasswordField::showMask() {
    m_masked = true;
    m_edit->setText(kMask);
}

// When the mask is shown, a key typed at either end is kept without the mask: "********a" becomes
// "a". setText does not emit textEdited, so this handler does not run again.
void PasswordField::onEdited(const QString& text) {
    if (m_masked) {
        // The mask stands for the stored password, not for characters: an edit replaces it.
        m_masked = false;
        QString typed = text;
        if (typed.startsWith(kMask))
            typed.remove(0, kMask.size());
        else if (typed.endsWith(kMask))
            typed.chop(kMask.size());
        m_edit->setText(typed);
    }
    m_pending = true;
    m_pause.start();
}

bool PasswordField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && m_masked) {
        // Selecting everything on a key press makes the typed key replace the whole mask. On
        // focus-in the selection waits until the edit has handled the event itself.
        if (event->type() == QEvent::KeyPress)
            m_edit->selectAll();
        else if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_edit, &QLineEdit::selectAll);
    }
    // The event is never consumed here.
    return QObject::eventFilter(watched, event);
}
