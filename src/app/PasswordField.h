#pragma once

#include "platform/PasswordHash.h"

#include <QObject>
#include <QTimer>

class QLineEdit;
class SettingsStore;

// The password box. The store keeps only a hash of the password, computed once typing pauses
// so that keystrokes stay fluid; while a password is set and untouched the box shows a mask.
class PasswordField : public QObject {
    Q_OBJECT
public:
    PasswordField(QLineEdit* edit, SettingsStore& settings, password::Cost cost,
                  QObject* parent = nullptr);

    // Shows a stored value: empty, a hash, or a plain password left by an older version, which
    // is replaced by its hash.
    void restore(const QString& stored);

    // Stores a typed password that has not been stored yet.
    void commit();
    bool hasPendingEdit() const { return m_pending; }

    static const QString kMask;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(const QString& text);
    void showMask();

    QLineEdit* m_edit;
    SettingsStore& m_settings;
    password::Cost m_cost;
    QTimer m_pause;
    bool m_masked = false;
    bool m_pending = false;
};
