#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Information, Question, Critical };
enum class MessageResult { Ok, Yes, No };

// Every box, prompt and chooser the program shows goes through this interface, so that tests
// can answer them and check what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual MessageResult messageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                                     MessageIcon icon, const QString& caption) = 0;

    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt,
                                            const QString& caption,
                                            const QString& defaultText) = 0;

    // Full paths of the chosen files, in the order chosen; empty when cancelled. The filter is
    // given as "description|patterns|description|patterns|", patterns separated by ";".
    virtual QStringList openFiles(QWidget* owner, const QString& title, const QString& filter) = 0;

    // The chosen folder, or the empty text when cancelled.
    virtual QString browseForFolder(QWidget* owner, const QString& title,
                                    const QString& startFolder) = 0;

    // Shows the window modally and returns when it is closed, or when it is gone: a window
    // deleted with its owner meanwhile must not be touched after this returns.
    virtual void showModal(QDialog& dialog) = 0;
};
