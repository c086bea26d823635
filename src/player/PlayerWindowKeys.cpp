/*
 * Turns key presses in a player window into slideshow commands. keyPressEvent reduces a press to a
 * character code and hands it to Form_KeyPress. Form_KeyPress maps the code to a command: Z and B
 * step back and forward through the list, X plays, C pauses, ESC and V stop, and H, I, D and E
 * feed a typing tracker that hides the instruction label once it reports a match. Each command
 * runs as numbered steps of an ErrorReport, so a failure is reported under its label.
 */
#include "app/AppServices.h"
#include "app/Form1.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "platform/MediaPlayer.h"
#include "player/PasswordLock.h"
#include "player/PlayerWindow.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/SlideshowState.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

namespace {
constexpr int kEscape = 27;
} // namespace

void PlayerWindow::keyPressEvent(QKeyEvent* event) {
    // Only keys that type a character, and ESC, are commands; the rest go their usual way.
    const QString text = event->text();
    // Escape gives 27 whatever its text is, and a typed 'z' gives 122. Arrows, modifiers and keys
    // whose text is empty or longer than one character give 0 and go to the base handler.
    int keyAscii = event->key() == Qt::Key_Escape ? kEscape
                   : text.size() == 1             ? text.front().unicode()
                                                  : 0;
    if (keyAscii == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    Form_KeyPress(keyAscii);
    // Form_KeyPress zeroes the code only for ESC and the hide letters, so only those presses count
    // as accepted. Z, X, C, V, B and any other character leave the code non-zero.
    event->setAccepted(keyAscii == 0);
}

void PlayerWindow::Form_KeyPress(int& keyAscii) {
    ErrorReport report(m_form.services().dialogs, objectName() + QStringLiteral(".Form_KeyPress"),
                       this);
    const QChar key(keyAscii);
    // Any key that is not a hide letter, ESC included, restarts the tracker before the key is
    // handled, so the tracker only ever sees unbroken runs of hide letters.
    if (!HideTyping::isHideLetter(key))
        m_typing.reset();
    if (keyAscii == kEscape) {
        StopFromKey(report, 100);
        keyAscii = 0;
        return;
    }
    // Upper-casing makes 'z' and 'Z' the same command.
    switch (key.toUpper().unicode()) {
    case u'Z':
        StepItem(report, 110, -1);
        break;
    case u'X':
        report.step(120, [&] { WindowsMediaPlayer1->play(); });
        break;
    case u'C':
        report.step(122, [&] { WindowsMediaPlayer1->pause(); });
        break;
    case u'V':
        StopFromKey(report, 124);
        break;
    case u'B':
        StepItem(report, 130, +1);
        break;
    case u'H':
    case u'I':
    case u'D':
    case u'E':
        if (m_typing.feed(key))
            HideInstruction(report, 140);
        keyAscii = 0;
        break;
    default:
        break;
    }
}

// The three steps use the labels line, line+2 and line+4, so ESC uses 100, 102 and 104. Without
// the lock, AskPassword is never called. If the first step fails, allowed stays false and nothing
// is stopped.
void PlayerWindow::StopFromKey(ErrorReport& report, int line) {
    bool allowed = false;
    report.step(line, [&] {
        AppServices& services = m_form.services();
        allowed = !PasswordLockIsOn(services.settings) || AskPassword(this, services);
    });
    if (!allowed)
        return;
    report.step(line + 2, [] { Slideshow().bStopSlideshow = true; });
    report.step(line + 4, [&] { WindowsMediaPlayer1->closeMedia(); });
}

void PlayerWindow::StepItem(ErrorReport& report, int line, int direction) {
    SlideshowState& show = Slideshow();
    std::int32_t position = 0;
    report.step(line, [&] {
        const std::int32_t count = m_form.ListView2->count();
        if (m_form.Option4->isChecked()) {
            // A random pick leaves lCurrentItem alone, so in-order stepping goes on from the last
            // in-order item.
            position = conv::roundToInt32(GetRandomNumber(count));
        } else if (m_form.Option5->isChecked()) {
            // Wraps at both ends. With 5 items, B from 5 gives 1, and Z from 1 gives 1-1=0, which
            // is at most 0, so it becomes 5. With neither option checked, position stays 0 and is
            // passed on as it is.
            show.lCurrentItem = direction > 0                ? NextInOrder(show.lCurrentItem, count)
                                : show.lCurrentItem - 1 <= 0 ? count
                                                             : show.lCurrentItem - 1;
            position = show.lCurrentItem;
        }
    });
    report.step(line + 2, [&] { WindowsMediaPlayer1->setURL(PlayListItem(m_form, position)); });
    report.step(line + 4, [&] { show.sCurrentFile = PlayListItem(m_form, position); });
}

// The instruction label is treated as already gone when either of its sides is 0. Nothing is done
// while the window is minimised.
void PlayerWindow::HideInstruction(ErrorReport& report, int line) {
    report.step(line, [&] {
        if (Label1->width() == 0 || Label1->height() == 0 || isMinimized())
            return;
        // The player grows over the label's strip. For a label at y 0 with height 40 and a player
        // at y 40 with height 400, the player ends at y 0 with height 440.
        QRect player = WindowsMediaPlayer1->geometry();
        player.setTop(Label1->y());
        player.setHeight(WindowsMediaPlayer1->height() + Label1->height());
        WindowsMediaPlayer1->setGeometry(player);
        Label1->resize(0, 0);
    });
}
