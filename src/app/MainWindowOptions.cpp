/*
 * Runs the options panel. connectOptions ties each check, radio group and numeric box to a handler
 * that calls saveOption. saveOption looks its key up in optionSettings, which renders every panel
 * option from its control as it stands, and writes only that one value. The three numeric boxes
 * are also filtered for focus loss: checkNumeric then warns and puts the focus back, while
 * m_checkingNumber keeps the warning's own focus change from checking again. Enter outside boxes
 * and lists clicks Start, and the ShowOptions overrides read the controls, or the settings store,
 * at the moment a show asks.
 */
#include "app/MainWindow.h"
#include "app/MoreOptionsDialog.h"
#include "app/PasswordField.h"
#include "platform/ApplicationTitle.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "medialist/MediaListController.h"
#include "player/PasswordLock.h"
#include "slideshow/SlideshowController.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
QString tickText(const QCheckBox* box) {
    return IsTicked(box) ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

void MainWindow::connectOptions() {
    connect(randomStartCheck, &QCheckBox::stateChanged, this, &MainWindow::randomStartChanged);
    connect(muteCheck, &QCheckBox::stateChanged, this, &MainWindow::muteChanged);
    connect(loopCheck, &QCheckBox::stateChanged, this, &MainWindow::loopChanged);
    connect(playLengthCheck, &QCheckBox::stateChanged, this, &MainWindow::playLengthChanged);
    connect(passwordCheck, &QCheckBox::stateChanged, this, &MainWindow::passwordLockChanged);
    for (QRadioButton* option :
         {fullscreenModeOption, sizeableModeOption, severalWindowsModeOption})
        connect(option, &QRadioButton::toggled, this, [this](bool chosen) {
            // toggled fires for the option unticked as well as the one ticked; only the ticked one
            // passes on, so a switch saves once.
            if (chosen)
                playModeChanged();
        });
    for (QRadioButton* option : {randomOrderOption, inOrderOption})
        connect(option, &QRadioButton::toggled, this, [this](bool chosen) {
            if (chosen)
                playOrderChanged();
        });
    const std::pair<QLineEdit*, QString> texts[] = {
        {playLengthEdit, settings_key::kPlayLengthSeconds},
        {windowCountEdit, settings_key::kWindowCount},
        {pictureTimeEdit, settings_key::kPictureSeconds}};
    for (const auto& [box, key] : texts) {
        // textChanged fires on every change, typed or set in code, so the stored value follows the
        // box keystroke by keystroke, numeric or not.
        connect(box, &QLineEdit::textChanged, this, [this, key] { saveOption(key); });
        // Lets eventFilter see these boxes lose the focus.
        box->installEventFilter(this);
    }
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::showHelp);
    connect(shortcutKeysButton, &QPushButton::clicked, this, &MainWindow::showShortcutKeys);
    connect(pictureTimeHelpButton, &QPushButton::clicked, this, &MainWindow::showPictureTimeHelp);
    connect(moreOptionsButton, &QPushButton::clicked, this, &MainWindow::showMoreOptions);
}

void MainWindow::showMoreOptions() {
    auto* dialog = new MoreOptionsDialog(m_services.settings, this);
    // open() returns at once; the dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &MoreOptionsDialog::optionChanged, this, [this](const QString& key) {
        // Only the play-every-file key rebuilds the play list; other keys changed in the dialog
        // trigger nothing here.
        if (key == settings_key::kPlayEveryFile)
            m_mediaLists->rebuildPlayList();
    });
    dialog->open();
}

QList<std::pair<QString, QString>> MainWindow::optionSettings() const {
    using namespace settings_key;
    // Random start is stored as the check's numeric value, the other ticks as "1" or "0", and the
    // radio options through conv::boolText.
    return {{kRandomStart, QString::number(CheckValue(randomStartCheck))},
            {kMute, tickText(muteCheck)},
            {kLoop, tickText(loopCheck)},
            {kPlayLengthOn, tickText(playLengthCheck)},
            {kPasswordLock, tickText(passwordCheck)},
            {kFullscreenMode, conv::boolText(fullscreenModeOption->isChecked())},
            {kSizeableMode, conv::boolText(sizeableModeOption->isChecked())},
            {kSeveralWindowsMode, conv::boolText(severalWindowsModeOption->isChecked())},
            {kRandomOrder, conv::boolText(randomOrderOption->isChecked())},
            {kInOrder, conv::boolText(inOrderOption->isChecked())},
            {kPlayLengthSeconds, playLengthEdit->text()},
            {kWindowCount, windowCountEdit->text()},
            {kPictureSeconds, pictureTimeEdit->text()}};
}

// Walks the thirteen pairs and writes the one whose key matches; a key not in the list writes
// nothing.
void MainWindow::saveOption(const QString& key) {
    // The option handlers have no error box of their own: outside a start-up step, the store
    // only logs a write of theirs that fails.
    for (const auto& [known, value] : optionSettings()) {
        if (known == key)
            m_services.settings.saveSetting(key, value);
    }
}

void MainWindow::randomStartChanged() {
    saveOption(settings_key::kRandomStart);
}

void MainWindow::muteChanged() {
    saveOption(settings_key::kMute);
}

void MainWindow::loopChanged() {
    saveOption(settings_key::kLoop);
}

void MainWindow::playLengthChanged() {
    saveOption(settings_key::kPlayLengthOn);
    playLengthEdit->setEnabled(IsTicked(playLengthCheck));
}

void MainWindow::passwordLockChanged() {
    saveOption(settings_key::kPasswordLock);
    passwordEdit->setEnabled(IsTicked(passwordCheck));
    // The focus moves only to a visible box, so a tick set while the window is hidden leaves the
    // focus where it is.
    if (IsTicked(passwordCheck) && passwordEdit->isEnabled() && passwordEdit->isVisible())
        passwordEdit->setFocus();
    // A lock switched on during a show holds the main window too, or unticking it would end the
    // show without the password.
    lockDuringShow();
}

void MainWindow::playModeChanged() {
    // All three are saved because a switch unticks one option and ticks another, yet only the
    // ticked one calls this.
    saveOption(settings_key::kFullscreenMode);
    saveOption(settings_key::kSizeableMode);
    saveOption(settings_key::kSeveralWindowsMode);
}

void MainWindow::playOrderChanged() {
    saveOption(settings_key::kRandomOrder);
    saveOption(settings_key::kInOrder);
}

void MainWindow::commitPassword() {
    try {
        // A Failure while storing the password is only logged as a warning, so startSlideshow
        // still starts the show.
        m_password->commit();
    } catch (const Failure& failure) {
        qWarning("%s", failure.what());
    }
}

void MainWindow::checkNumeric(QLineEdit* box) {
    if (conv::isNumeric(box->text()))
        return;
    // The message box takes the focus from the box; while the flag is set, eventFilter ignores
    // that focus loss instead of checking again.
    m_checkingNumber = true;
    m_services.dialogs.messageBox(this, QStringLiteral("Must be a numeric entry."),
                                  MessageButtons::Ok, MessageIcon::None, ApplicationTitle());
    // The focus goes back to the box so the entry can be corrected; its text is left as it is.
    box->setFocus(Qt::OtherFocusReason);
    m_checkingNumber = false;
    // A press on a button that took the focus from the box reaches the button only after the
    // message, and its release went to the message: the button would stay drawn pressed.
    QTimer::singleShot(0, this, [this] {
        for (QPushButton* push : findChildren<QPushButton*>())
            push->setDown(false);
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checkingNumber) {
        // Leaving for another application or a menu does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            checkNumeric(static_cast<QLineEdit*>(watched));
    }
    // The event is never eaten: the focus leaves anyway, and the check only warns and pulls it
    // back.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // What no control takes of Enter reaches the window: the default button's click. Boxes and
    // lists pass on the Enter that ends a typed value or a pick, which must not start a show.
    const QWidget* focused = focusWidget();
    const bool typingOrPicking =
        qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QAbstractItemView*>(focused);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !typingOrPicking &&
        startButton->isEnabled()) {
        startButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::startSlideshow() {
    // A click while the lists are restored starts the show they hold once they are whole.
    m_mediaLists->afterRestore([this] {
        // The typed password is stored first, so the show finds it as typed.
        commitPassword();
        m_slideshow->startSlideshow();
    });
}

bool MainWindow::fullscreenMode() const {
    return fullscreenModeOption->isChecked();
}
bool MainWindow::sizeableMode() const {
    return sizeableModeOption->isChecked();
}
bool MainWindow::severalWindowsMode() const {
    return severalWindowsModeOption->isChecked();
}
bool MainWindow::randomOrder() const {
    return randomOrderOption->isChecked();
}
bool MainWindow::inOrder() const {
    return inOrderOption->isChecked();
}
bool MainWindow::randomStart() const {
    return IsTicked(randomStartCheck);
}
bool MainWindow::passwordLock() const {
    // Unlike the other ticks, the lock is read from the stored setting, not from passwordCheck.
    return PasswordLockIsOn(m_services.settings);
}
bool MainWindow::mute() const {
    return IsTicked(muteCheck);
}
bool MainWindow::loop() const {
    return IsTicked(loopCheck);
}
int MainWindow::playLengthValue() const {
    // Whether a play length applies comes from the check's value; the seconds come as text through
    // playLengthText.
    return CheckValue(playLengthCheck);
}
QString MainWindow::playLengthText() const {
    return playLengthEdit->text();
}
QString MainWindow::pictureTimeText() const {
    return pictureTimeEdit->text();
}
QString MainWindow::windowCountText() const {
    return windowCountEdit->text();
}

QScreen* MainWindow::showScreen() const {
    // The show uses the screen the main window is on at the moment it asks.
    return screen();
}

bool MainWindow::shuffleWithoutRepeats() const {
    // These four options are read from the settings store, since no control on the panel holds
    // them.
    return m_services.settings.isOn(settings_key::kShuffleWithoutRepeats);
}
bool MainWindow::showFileName() const {
    return m_services.settings.isOn(settings_key::kShowFileName);
}
bool MainWindow::fitWallToScreen() const {
    return m_services.settings.isOn(settings_key::kFitWallToScreen);
}
bool MainWindow::showOnEveryMonitor() const {
    return m_services.settings.isOn(settings_key::kShowOnEveryMonitor);
}
