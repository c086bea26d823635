#include "platform/PasswordEntry.h"

#include <QLineEdit>

void MakePasswordEntry(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The mask character is a style hint; a style sheet is the one way to set it for one box.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(int('*')));
}
