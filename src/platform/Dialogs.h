#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Exclamation, Information, Question, Critical };
enum class MessageResult { Ok, Yes, No };

// Every box, prompt and chooser the program shows goes through this interface, so that tests
// can answer them and check what was shown.
class Dialogs : public QObject {
    Q_OBJECT
public:
    // How long a box waits for an answer where nobody may be there to give one.
    static constexpr std::chrono::seconds kUnattendedWait{30};

    // While `unattended` holds as a box opens, nobody may be there to answer it: its text also
    // goes to stderr, and after `wait` it closes itself as its default button would.
    void setUnattended(std::function<bool()> unattended,
                       std::chrono::milliseconds wait = kUnattendedWait);

    // The answer of the button that closed the box: OK, or Yes or No; Yes is the default button.
    // Once closed for good, the box only writes its text to stderr and answers as cancelled.
    MessageResult messageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                             MessageIcon icon, const QString& caption);

    // True while a message box is open. A show waits at one, as a loop that opened it would.
    bool boxOpen() const { return m_openBoxes > 0; }

    // The program ends for the system: every box and dialog open now closes as cancelled, and
    // no box opens from now on.
    void closeForGood();
    bool closedForGood() const { return m_closedForGood; }

    // nullopt when cancelled.
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt,
                                            const QString& caption, const QString& defaultText) = 0;

    // Full paths of the chosen files, in the order chosen; empty when cancelled. The filter is
    // given as "description|patterns|description|patterns|", patterns separated by ";".
    virtual QStringList openFiles(QWidget* owner, const QString& title, const QString& filter) = 0;

    // The chosen folder, or the empty text when cancelled.
    virtual QString browseForFolder(QWidget* owner, const QString& title,
                                    const QString& startFolder) = 0;

    // Shows the window modally and returns when it is closed, or when it is gone: a window
    // deleted with its owner meanwhile must not be touched after this returns.
    virtual void showModal(QDialog& dialog) = 0;

signals:
    // The last message box open has closed.
    void boxesClosed();

protected:
    // Shows the box until it is answered; with `closeAfter`, it answers itself as its default
    // button once that time has passed.
    virtual MessageResult showMessageBox(QWidget* owner, const QString& text,
                                         MessageButtons buttons, MessageIcon icon,
                                         const QString& caption,
                                         std::optional<std::chrono::milliseconds> closeAfter) = 0;
    // Closes every box and dialog open now, as cancelled.
    virtual void closeOpenWindows() = 0;

private:
    std::function<bool()> m_unattended;
    std::chrono::milliseconds m_unattendedWait = kUnattendedWait;
    int m_openBoxes = 0;
    bool m_closedForGood = false;
};
