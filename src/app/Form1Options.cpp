/*
 * Saves each option of the panel to the settings store as soon as it changes, under that option's
 * key, and checks the three number boxes when the user leaves one. Check boxes save on their state
 * change, radio groups save every member of the group when one is chosen, and number boxes save on
 * each edit. A store that cannot be written only produces a warning.
 */
#include "app/ApplicationTitle.h"
#include "app/Form1.h"
#include "app/PasswordField.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Ticks are stored as "1" or "0"; Check1 alone is stored as the number CheckValue gives.
QString tickText(const QCheckBox* box) {
    return IsTicked(box) ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

void Form1::connectOptions() {
    connect(Check1, &QCheckBox::stateChanged, this, &Form1::Check1_Click);
    connect(Check2, &QCheckBox::stateChanged, this, &Form1::Check2_Click);
    connect(Check3, &QCheckBox::stateChanged, this, &Form1::Check3_Click);
    connect(Check4, &QCheckBox::stateChanged, this, &Form1::Check4_Click);
    connect(Check5, &QCheckBox::stateChanged, this, &Form1::Check5_Click);
    for (QRadioButton* option : {Option1, Option2, Option3})
        connect(option, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                Option1to3_Click();
        });
    for (QRadioButton* option : {Option4, Option5})
        connect(option, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                Option4to5_Click();
        });
    const std::pair<QLineEdit*, const char*> texts[] = {
        {Text1, "Slideshow Interval"}, {Text3, "Number Of Videos"}, {Text4, "ImageTime"}};
    for (const auto& [box, key] : texts) {
        const QString name = QString::fromLatin1(key);
        // Saved on every keystroke, even text that is not a number; the number check runs only
        // when focus leaves the box.
        connect(box, &QLineEdit::textChanged, this,
                [this, name](const QString& text) { SaveOption(name, text); });
        box->installEventFilter(this);
    }
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
}

void Form1::SaveOption(const QString& key, const QString& value) {
    // The option handlers have no error box of their own; a store that cannot be written
    // must not take the panel down with it.
    try {
        m_services.settings.saveSetting(key, value);
    } catch (const Failure& failure) {
        qWarning("%s", failure.what());
    }
}

void Form1::Check1_Click() {
    SaveOption(QStringLiteral("Check1"), QString::number(CheckValue(Check1)));
}

void Form1::Check2_Click() {
    SaveOption(QStringLiteral("Check2"), tickText(Check2));
}

void Form1::Check3_Click() {
    SaveOption(QStringLiteral("Infinite Loop"), tickText(Check3));
}

void Form1::Check4_Click() {
    SaveOption(QStringLiteral("Check4"), tickText(Check4));
    Text1->setEnabled(IsTicked(Check4));
}

void Form1::Check5_Click() {
    SaveOption(QStringLiteral("Password Mouse Move"), tickText(Check5));
    Text2->setEnabled(IsTicked(Check5));
    // Focus moves only when the box is on screen, so ticking while the window is hidden leaves
    // focus where it is.
    if (IsTicked(Check5) && Text2->isEnabled() && Text2->isVisible())
        Text2->setFocus();
    // A lock switched on during a show holds the main window too, or unticking it would end the
    // show without the password.
    LockDuringShow();
}

void Form1::Option1to3_Click() {
    SaveOption(QStringLiteral("Option1"), conv::boolText(Option1->isChecked()));
    SaveOption(QStringLiteral("Option2"), conv::boolText(Option2->isChecked()));
    SaveOption(QStringLiteral("Option3"), conv::boolText(Option3->isChecked()));
}

void Form1::Option4to5_Click() {
    SaveOption(QStringLiteral("Option4"), conv::boolText(Option4->isChecked()));
    SaveOption(QStringLiteral("Option5"), conv::boolText(Option5->isChecked()));
}

// A failed commit only logs a warning, so callers cannot tell it failed.
void Form1::CommitPassword() {
    try {
        m_password->commit();
    } catch (const Failure& failure) {
        qWarning("%s", failure.what());
    }
}

void Form1::NumericCheck(QLineEdit* box) {
    if (conv::isNumeric(box->text()))
        return;
    // The message box takes focus from the box, and giving it back moves focus again; the flag
    // keeps the FocusOut events this causes from starting a second check.
    m_checkingNumber = true;
    m_services.dialogs.messageBox(this, QStringLiteral("Must be a numeric entry."),
                                  MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
    box->setFocus(Qt::OtherFocusReason);
    m_checkingNumber = false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checkingNumber) {
        // Leaving for another application or a menu does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Any other reason, such as Tab or a click on another control, runs the check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            NumericCheck(static_cast<QLineEdit*>(watched));
    }
    // The event is always passed on, so the box still loses focus normally.
    return QWidget::eventFilter(watched, event);
}
