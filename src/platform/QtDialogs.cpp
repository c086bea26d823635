/*
 * Shows the program's boxes and choosers with Qt's standard dialogs, behind the Dialogs interface.
 * Message and prompt texts pass through shownText, and file filters pass through toQtFilter.
 * showMessageBox builds its box on the heap and watches it through a QPointer. It can also arm a
 * timer that answers the box by clicking its default button. closeOpenWindows rejects every
 * visible modal dialog among the top-level windows, which ends the exec() that shows it.
 */
#include "platform/QtDialogs.h"

#include "platform/OwnerInFront.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

namespace {

// MessageIcon::None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box's text as the toolkit shows it. Texts keep their CR LF and CR line breaks, where the
// toolkit wants plain new lines; a web address keeps to one line, as a wrap inside it (after
// "https://") reads as two addresses.
QString shownText(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression address(QStringLiteral("https?://\\S+"));
    const QChar wordJoiner(0x2060);
    // Each address gets a word joiner (U+2060) between each pair of its characters, which forbids
    // a line break there. The search resumes after the joined text because the joiner is not
    // whitespace, so \S+ would match the joined address again. For example, a 10-character address
    // becomes 19 characters, and `from` moves past all 19.
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = address.match(shown, from);
        if (!match.hasMatch())
            break;
        QString joined;
        for (const QChar c : match.capturedView()) {
            if (!joined.isEmpty())
                joined += wordJoiner;
            joined += c;
        }
        shown.replace(match.capturedStart(), match.capturedLength(), joined);
        from = match.capturedStart() + joined.size();
    }
    return shown;
}

} // namespace

// A missing value, a non-number, zero or a negative gives kUnattendedWait. For example, "abc" and
// "0" give the default, and "1500" gives 1.5 seconds.
std::chrono::milliseconds QtDialogs::unattendedWait(const QProcessEnvironment& environment) {
    bool given = false;
    const int milliseconds =
        environment.value(QStringLiteral("KESTRELVIEW_TEST_BOX_TIMEOUT_MS")).toInt(&given);
    return given && milliseconds > 0 ? std::chrono::milliseconds(milliseconds)
                                     : std::chrono::milliseconds(kUnattendedWait);
}

MessageResult QtDialogs::showMessageBox(QWidget* owner, const QString& text, MessageButtons buttons,
                                        MessageIcon icon, const QString& caption,
                                        std::optional<std::chrono::milliseconds> closeAfter) {
    // On the heap: the owner deletes it if it goes first, and the box then answers No.
    const QPointer<QMessageBox> box = new QMessageBox(
        qtIcon(icon), caption, shownText(text),
        buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        OwnerInFront(owner));
    box->setDefaultButton(buttons == MessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
    // The timer is parented to the box, so it never fires at a deleted box. Its click answers with
    // the default button: Yes for a YesNo box, Ok otherwise.
    if (closeAfter)
        QTimer::singleShot(*closeAfter, box, [box] { box->defaultButton()->click(); });
    const int answer = box->exec();
    // If the owner has already deleted the box, data() is null and this delete does nothing.
    delete box.data();
    // An Ok box answers Ok whatever exec() returned, including when it was closed or deleted.
    if (buttons == MessageButtons::Ok)
        return MessageResult::Ok;
    return answer == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
}

std::optional<QString> QtDialogs::inputBox(QWidget* owner, const QString& prompt,
                                           const QString& caption, const QString& defaultText) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner, caption, shownText(prompt),
                                                 QLineEdit::Normal, defaultText, &ok);
    // ok is false only when the dialog was cancelled, so a cancel is told apart from an accepted
    // empty text.
    if (!ok)
        return std::nullopt;
    return answer;
}

QStringList QtDialogs::openFiles(QWidget* owner, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileNames(owner, title, QString(), toQtFilter(filter));
}

QString QtDialogs::browseForFolder(QWidget* owner, const QString& title,
                                   const QString& startFolder) {
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

void QtDialogs::showModal(QDialog& dialog) {
    // Once closedForGood() is true, a dialog is no longer shown and the call returns at once.
    if (!closedForGood())
        dialog.exec();
}

void QtDialogs::closeOpenWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // Only visible modal dialogs are rejected; reject() ends the exec() loop that each one's
        // caller waits in.
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

QString QtDialogs::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs of description and patterns. A trailing "|" leaves an unpaired empty
    // part that the i + 1 check drops. For example, the header's example splits into 5 parts, so i
    // takes the values 0 and 2.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The description's own bracketed list is cut, since the brackets are rebuilt below from
        // the pattern part. For example, "Video Files (*.avi;*.mp4)" becomes "Video Files".
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0)
            description = description.left(paren).trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
        // "*.*" is every file where the filter comes from; here it would hide names without a
        // dot.
        std::replace(patterns.begin(), patterns.end(), QStringLiteral("*.*"), QStringLiteral("*"));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    // Qt separates the filters of one chooser with ";;".
    return filters.join(QStringLiteral(";;"));
}
