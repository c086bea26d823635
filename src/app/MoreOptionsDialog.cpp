/*
 * Builds a dialog with one check box for each kMoreOptions entry and a spin box for the crossfade
 * length. Every control starts from the settings store, saves each change there at once and emits
 * optionChanged with that change's key. The rows follow the table's order, so the crossfade box
 * sits just above the seconds box that its explanation refers to. The store is captured by
 * reference in the handlers, so it must outlive the dialog.
 */
#include "app/MoreOptionsDialog.h"

#include "platform/ApplicationTitle.h"
#include "platform/CrossfadeSetting.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace {

// key refers to a settings_key constant, so the table holds no copy of it. caption and explanation
// are Latin-1 literals.
struct MoreOption {
    const QString& key;
    const char* caption;
    const char* explanation;
};

const MoreOption kMoreOptions[] = {
    {settings_key::kPlayEveryFile, "Play every file in listed folders",
     "Each listed folder and its sub-folders give every video and picture file, in name order, "
     "instead of one file of each video type."},
    {settings_key::kShuffleWithoutRepeats, "Shuffle without repeats",
     "With Play randomly and Keep looping: every item plays once before any plays again, and "
     "the windows of a wall never show the same item at once."},
    {settings_key::kShowFileName, "Show the file name",
     "For the first seconds of each item, its file name (and a photo's date) in a corner."},
    {settings_key::kFitWallToScreen, "Fit the wall to the screen",
     "The windows of \"Play this number of videos at once\" fill the monitor as a grid, every "
     "window on "
     "screen, and follow the monitor when its size changes."},
    {settings_key::kShowOnEveryMonitor, "Show on every monitor",
     "Fullscreen: every monitor gets a window of its own, each with its own items, and ESC or "
     "the password in any of them ends the show on all. Several windows: every monitor gets its "
     "own wall."},
    {settings_key::kCrossfade, "Crossfade between items",
     "Each item blends into the next, picture and sound, over the seconds below; read when a "
     "show starts."},
};

} // namespace

MoreOptionsDialog::MoreOptionsDialog(SettingsStore& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MoreOptions"));
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - More options"));
    auto* form = new QFormLayout(this);
    for (const MoreOption& option : kMoreOptions) {
        auto* box = new QCheckBox(QString::fromLatin1(option.caption), this);
        // Each box is named after its settings key, so the control can be found by the key it
        // stores.
        box->setObjectName(option.key);
        box->setToolTip(QString::fromLatin1(option.explanation));
        // The box is set before its handler is connected, so the start state is neither saved back
        // nor announced.
        box->setChecked(settings.isOn(option.key));
        // The key is copied, because the handler runs long after the loop's reference to the table
        // entry.
        const QString key = option.key;
        connect(box, &QCheckBox::toggled, this, [this, &settings, key](bool ticked) {
            // A tick is stored as "1" and an untick as "0".
            settings.saveSetting(key, ticked ? QStringLiteral("1") : QStringLiteral("0"));
            emit optionChanged(key);
        });
        form->addRow(box);
    }
    auto* seconds = new QDoubleSpinBox(this);
    seconds->setObjectName(settings_key::kCrossfadeSeconds);
    // The range comes from the crossfade limits; steps of 0.1 are shown with one decimal.
    seconds->setRange(kCrossfadeShortestSeconds, kCrossfadeLongestSeconds);
    seconds->setSingleStep(0.1);
    seconds->setDecimals(1);
    seconds->setSuffix(QStringLiteral(" s"));
    // Set before the connection below, so opening the dialog writes nothing.
    seconds->setValue(CrossfadeSeconds(settings));
    connect(seconds, &QDoubleSpinBox::valueChanged, this, [this, &settings](double value) {
        // The value is stored with one decimal, so 2.5 is stored as "2.5".
        settings.saveSetting(settings_key::kCrossfadeSeconds, QString::number(value, 'f', 1));
        emit optionChanged(settings_key::kCrossfadeSeconds);
    });
    form->addRow(QStringLiteral("Crossfade length:"), seconds);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close rejects the dialog; there is nothing left to apply, since every change is already
    // stored.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Wide enough for the whole caption in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2);
}
