#pragma once

#include "platform/Dialogs.h"

class QProcessEnvironment;

class QtDialogs : public Dialogs {
public:
    // How long an unattended box waits: kUnattendedWait, unless KESTRELVIEW_TEST_BOX_TIMEOUT_MS
    // gives milliseconds, which only the tests set.
    static std::chrono::milliseconds unattendedWait(const QProcessEnvironment& environment);

    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& caption,
                                    const QString& defaultText) override;
    QStringList openFiles(QWidget* owner, const QString& title, const QString& filter) override;
    QString browseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    void showModal(QDialog& dialog) override;

protected:
    MessageResult showMessageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                                 MessageIcon icon, const QString& caption,
                                 std::optional<std::chrono::milliseconds> closeAfter) override;
    void closeOpenWindows() override;

    // "Video Files (*.avi;*.mp4)|*.avi;*.mp4|All Files (*.*)|*.*|" in Qt's filter form, where
    // "*.*" becomes "*": "Video Files (*.avi *.mp4);;All Files (*)".
    static QString toQtFilter(const QString& filter);
};
