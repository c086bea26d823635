#pragma once

#include "platform/Dialogs.h"

class QtDialogs : public Dialogs {
public:
    MessageResult messageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                             MessageIcon icon, const QString& caption) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& caption,
                                    const QString& defaultText) override;
    QStringList openFiles(QWidget* owner, const QString& title, const QString& filter) override;
    QString browseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    void showModal(QDialog& dialog) override;

    // "Video Files (*.avi;*.mp4)|*.avi;*.mp4|All Files (*.*)|*.*|" in Qt's filter form, where
    // "*.*" becomes "*": "Video Files (*.avi *.mp4);;All Files (*)".
    static QString toQtFilter(const QString& filter);
};
