#pragma once

#include <QDialog>

class SettingsStore;

// The options beyond the main window's panel, each off until ticked. A tick is stored at once,
// as the panel's options are, and a running show reads it from the next item on.
class MoreOptionsDialog : public QDialog {
    Q_OBJECT
public:
    MoreOptionsDialog(SettingsStore& settings, QWidget* parent);

signals:
    // The option under `key` was ticked or unticked, and is stored.
    void optionChanged(const QString& key);
};
