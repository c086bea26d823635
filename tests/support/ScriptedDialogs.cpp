/*
 * Stands in for the program's dialogs. It records each request and answers from queues, taking the
 * first answer and falling back to a default when a queue is empty. showModal shows the real
 * dialog, runs the whileModal hook, and then rejects the dialog if it is still open.
 */
#include "ScriptedDialogs.h"

#include <QDialog>
#include <QPointer>

MessageResult ScriptedDialogs::showMessageBox(QWidget*, const QString& text, MessageButtons buttons,
                                              MessageIcon icon, const QString& caption,
                                              std::optional<std::chrono::milliseconds> closeAfter) {
    // Records the box before the hook runs, so the hook sees this box as boxes.last().
    boxes.append({text, buttons, icon, caption, closeAfter});
    if (whileMessageBox)
        whileMessageBox(boxes.last());
    // A box with only OK returns Ok without taking a queued answer, so the queue is kept for boxes
    // that offer a choice.
    if (buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    // With the queue empty, the answer is Yes.
    return messageAnswers.isEmpty() ? MessageResult::Yes : messageAnswers.takeFirst();
}

std::optional<QString> ScriptedDialogs::inputBox(QWidget*, const QString& prompt,
                                                 const QString& caption,
                                                 const QString& defaultText) {
    prompts.append({prompt, caption, defaultText});
    // With the queue empty, there is no answer.
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
}

QStringList ScriptedDialogs::openFiles(QWidget*, const QString& title, const QString& filter) {
    fileDialogTitles << title;
    fileDialogFilters << filter;
    return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
}

QString ScriptedDialogs::browseForFolder(QWidget*, const QString& title,
                                         const QString& startFolder) {
    folderBrowsers.append({title, startFolder});
    return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

void ScriptedDialogs::showModal(QDialog& dialog) {
    modals << &dialog;
    dialog.setModal(true);
    dialog.show();
    // The QPointer becomes null if the hook destroys the dialog, so the steps after it never touch
    // a freed dialog.
    const QPointer<QDialog> alive(&dialog);
    if (whileModal)
        whileModal(dialog);
    // Rejects a dialog the hook left open, so showModal never returns with the dialog still shown.
    if (alive && alive->isVisible())
        alive->reject();
}

QStringList ScriptedDialogs::boxTexts() const {
    QStringList texts;
    for (const Box& box : boxes)
        texts << box.text;
    return texts;
}
