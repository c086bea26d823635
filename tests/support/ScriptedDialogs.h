#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QPointer>
#include <functional>

// Records every box and prompt and answers from queues the test fills. An empty queue answers
// OK / Yes, cancels a prompt, a file dialog and a folder browser, and closes a modal window.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        MessageButtons buttons;
        MessageIcon icon;
        QString caption;
        std::optional<std::chrono::milliseconds> closeAfter; // set for an unattended box
    };
    struct Prompt {
        QString prompt;
        QString caption;
        QString defaultText;
    };

    QList<Box> boxes;
    QList<Prompt> prompts;
    QStringList fileDialogTitles;
    QStringList fileDialogFilters;
    QList<QPair<QString, QString>> folderBrowsers; // title, start folder
    QList<QPointer<QDialog>> modals;               // null once a window is deleted

    QList<MessageResult> messageAnswers;
    QList<std::optional<QString>> inputAnswers;
    QList<QStringList> fileAnswers;
    QStringList folderAnswers;
    // Runs while a modal window is shown; the window is closed after it if still open.
    std::function<void(QDialog&)> whileModal;
    // Runs while a message box is shown, before it is answered.
    std::function<void(const Box&)> whileMessageBox;

    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& caption,
                                    const QString& defaultText) override;
    QStringList openFiles(QWidget* owner, const QString& title, const QString& filter) override;
    QString browseForFolder(QWidget* owner, const QString& title,
                            const QString& startFolder) override;
    void showModal(QDialog& dialog) override;

    QStringList boxTexts() const;

protected:
    MessageResult showMessageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                                 MessageIcon icon, const QString& caption,
                                 std::optional<std::chrono::milliseconds> closeAfter) override;
    // Nothing stays open between the calls of this double.
    void closeOpenWindows() override {}
};
