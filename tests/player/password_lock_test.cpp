/*
 * Tests of the password lock on a running show: which answers stop it, what the dialog shows while
 * it checks or makes the user wait, how wrong tries lengthen the next wait, and how the dialog
 * goes when its window does. LockFixture builds AppServices from scripted dialogs, settings and a
 * recording screen saver, so AskPassword can be called on a bare QWidget; ClickedShow instead runs
 * a one-item show through ShowFixture and clicks its window. In every test the answer is scripted
 * with AnswerPassword before the dialog opens, and the outcome is read afterwards from the
 * recorded modals, message boxes and show state.
 */
#include "PasswordScript.h"
#include "ScriptedClock.h"
#include "ScriptedPlayer.h"
#include "ShowFixture.h"
#include "TempSettings.h"
#include "player/PasswordDialog.h"
#include "player/PasswordLock.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Members are built in declaration order, and services takes references to dialogs, settings,
// programFolder and screenSaver, so all four must stay declared above it.
struct LockFixture {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    ScriptedDialogs dialogs;
    SettingsStore settings;
    RecordingScreenSaver screenSaver;
    AppServices services{dialogs, settings, programFolder.path(), nullptr, screenSaver};

    // Replaces services.passwordChecks with one driven by a ScriptedClock, so waits pass only when
    // the test advances the clock; any count held by the replaced object goes with it, so call
    // this before the first AskPassword.
    std::shared_ptr<ScriptedClock> scriptClock() {
        auto clock = std::make_shared<ScriptedClock>();
        services.passwordChecks = std::make_unique<PasswordChecks>(clock);
        return clock;
    }
};

// A show whose one item plays in the fullscreen window, where the test clicks.
struct ClickedShow {
    // The path is only handed to the scripted players; no file is read.
    ShowFixture show{{QStringLiteral("/v/a.mp4")}};
    // A QPointer, so a player deleted by the show reads as null instead of dangling.
    QPointer<ScriptedPlayer> player;

    // Starts the show and waits, within qWaitFor's default timeout, for the newest player to reach
    // PlayStatePlaying; on timeout player stays null and begin returns false, so callers must
    // check it before clicking.
    bool begin() {
        show.controller->startSlideshow();
        const bool playing = QTest::qWaitFor([this] {
            return !show.players.isEmpty() && show.players.last() &&
                   show.players.last()->playState() == PlayStatePlaying;
        });
        player = playing ? show.players.last() : nullptr;
        return !player.isNull();
    }
    // Clicks the window that holds the player, which is where the lock asks for the password.
    void click() { QTest::mouseClick(ShowFixture::windowOf(*player), Qt::LeftButton); }
    bool running() const { return show.controller->isSingleWindowShowRunning(); }
};

// The check runs after the key press returns, so WaitForAnswer is needed before the dialog's
// result can be read.
void pressEnter(PasswordDialog& dialog) {
    QTest::keyClick(dialog.passwordEdit, Qt::Key_Return);
    WaitForAnswer(dialog);
}
void pressCancel(PasswordDialog& dialog) {
    dialog.cancelButton->click();
}
void closeBox(PasswordDialog& dialog) {
    dialog.close();
}
// Shortens the idle timeout to 50 ms so the dialog closes itself with no answer; QTRY_VERIFY polls
// until it is hidden.
void leaveAlone(PasswordDialog& dialog) {
    dialog.setIdleTimeout(std::chrono::milliseconds(50));
    QTRY_VERIFY(!dialog.isVisible());
}

} // namespace

class PasswordLockTest : public QObject {
    Q_OBJECT
private slots:
    // finish indexes the finishers array in answersDecideWhetherTheShowStops: 0 OK, 1 Enter, 2
    // Cancel, 3 closing the box, 4 leaving it idle. Only an entry equal to the stored password
    // stops the show, and the match is case sensitive ("open Up" fails); with no stored password
    // the empty entry is the right one and "x" is rejected with the message.
    void answersDecideWhetherTheShowStops_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("finish");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("invalidMessage");
        QTest::newRow("right password, OK") << "Open Up"
                                            << "Open Up" << 0 << true << false;
        QTest::newRow("right password, Enter") << "Open Up"
                                               << "Open Up" << 1 << true << false;
        QTest::newRow("wrong password") << "Open Up"
                                        << "nope" << 0 << false << true;
        QTest::newRow("differs only in case") << "Open Up"
                                              << "open Up" << 0 << false << true;
        QTest::newRow("cancel") << "Open Up"
                                << "Open Up" << 2 << false << false;
        QTest::newRow("close box") << "Open Up"
                                   << "Open Up" << 3 << false << false;
        QTest::newRow("typed but left alone") << "Open Up"
                                              << "Open Up" << 4 << false << false;
        QTest::newRow("no password, empty entry") << ""
                                                  << "" << 0 << true << false;
        QTest::newRow("no password, some entry") << ""
                                                 << "x" << 0 << false << true;
    }
    void answersDecideWhetherTheShowStops() {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(int, finish);
        QFETCH(bool, stops);
        QFETCH(bool, invalidMessage);
        ClickedShow fx;
        SetPasswordLock(fx.show.settings, QStringLiteral("1"), stored);
        // The order of this array must match the finish numbers in the data rows.
        const std::function<void(PasswordDialog&)> finishers[] = {PressOk, pressEnter, pressCancel,
                                                                  closeBox, leaveAlone};
        // Stays empty if the dialog never ran its script, so the comparison with optional(stops)
        // also proves the dialog was shown.
        std::optional<bool> accepted;
        // Scripted before begin, so the dialog opened by the click already has its answer.
        AnswerPassword(fx.show.dialogs, entry, [&](PasswordDialog& dialog) {
            finishers[finish](dialog);
            accepted = dialog.passwordAccepted();
        });
        QVERIFY(fx.begin());

        fx.click();

        QCOMPARE(fx.show.dialogs.modals.size(), 1);
        QCOMPARE(accepted, std::optional(stops));
        QCOMPARE(fx.show.state().stopRequested, stops);
        // A stopped show leaves its player in PlayStateReady; a kept one leaves it playing.
        QCOMPARE(fx.player->playState() == PlayStateReady, stops);
        QCOMPARE(fx.show.dialogs.boxTexts(),
                 invalidMessage ? QStringList{"Invalid Password."} : QStringList{});
        if (invalidMessage)
            QCOMPARE(fx.show.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
        // A stopped show ends asynchronously, so QTRY_VERIFY polls; otherwise qWait(0) first runs
        // pending events, so an end already queued would show before the check.
        if (stops) {
            QTRY_VERIFY(!fx.running());
        } else {
            QTest::qWait(0);
            QVERIFY(fx.running());
        }
    }

    // Only the value "1" turns the lock on; "0", "2", text and a missing key all leave it off. The
    // "missing" row writes no setting at all.
    void lockOffAsksNothing_data() {
        QTest::addColumn<QString>("lockValue");
        QTest::newRow("0") << "0";
        QTest::newRow("2") << "2";
        QTest::newRow("not a number") << "on";
        QTest::newRow("missing") << "";
    }
    void lockOffAsksNothing() {
        QFETCH(QString, lockValue);
        ClickedShow fx;
        if (!lockValue.isEmpty())
            SetPasswordLock(fx.show.settings, lockValue, QStringLiteral("pw"));
        QVERIFY(fx.begin());
        fx.click();
        QVERIFY(fx.show.dialogs.modals.isEmpty());
        QVERIFY(!fx.show.state().stopRequested);
        QCOMPARE(fx.player->playState(), int(PlayStatePlaying));
        // Nor does any other way to stop ask.
        QVERIFY(PasswordAllowsStop(ShowFixture::windowOf(*fx.player), fx.show.services));
        QVERIFY(fx.show.dialogs.modals.isEmpty());
    }

    // The first ask compares "second" with the stored "first" and fails; after the setting changes
    // the same answer passes, so the stored password is read on each ask, not kept from an earlier
    // one.
    void settingsAreReadAtTheMomentOfAsking() {
        LockFixture fx;
        QWidget window;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("first"));
        AnswerPassword(fx.dialogs, QStringLiteral("second"), PressOk);
        QVERIFY(!AskPassword(&window, fx.services));
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("second"));
        AnswerPassword(fx.dialogs, QStringLiteral("second"), PressOk);
        QVERIFY(AskPassword(&window, fx.services));
    }

    // With a 50 ms idle timeout the box holds the dialog for 250 ms, five timeouts, yet the dialog
    // is still visible when the box ends: the idle timeout does not close it under the box.
    void theBoxOfAWrongPasswordIsNotCutShort() {
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("pw"));
        const std::chrono::milliseconds timeout(50);
        bool openUnderTheBox = false;
        AnswerPassword(fx.dialogs, QStringLiteral("nope"), [&](PasswordDialog& dialog) {
            dialog.setIdleTimeout(timeout);
            fx.dialogs.whileMessageBox = [&](const ScriptedDialogs::Box&) {
                QTest::qWait(int(timeout.count()) * 5);
                openUnderTheBox = dialog.isVisible();
            };
            PressOk(dialog);
        });
        QWidget window;
        QVERIFY(!AskPassword(&window, fx.services));
        QCOMPARE(fx.dialogs.boxTexts(), QStringList{"Invalid Password."});
        QVERIFY(openUnderTheBox);
    }

    // Clicking OK starts the check, so the label and the OK button are read at once while it runs;
    // the Return pressed then must not give a second answer, which the single "Invalid Password."
    // box confirms.
    void whileThePasswordIsCheckedTheDialogSaysSoAndTakesNoOtherAnswer() {
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("pw"));
        QString status;
        bool okEnabled = true;
        AnswerPassword(fx.dialogs, QStringLiteral("nope"), [&](PasswordDialog& dialog) {
            dialog.okButton->click();
            status = dialog.statusLabel->text();
            okEnabled = dialog.okButton->isEnabled();
            QTest::keyClick(dialog.passwordEdit, Qt::Key_Return);
            WaitForAnswer(dialog);
        });
        QWidget window;
        QVERIFY(!AskPassword(&window, fx.services));
        QCOMPARE(status, QStringLiteral("Checking the password..."));
        QVERIFY(!okEnabled);
        QCOMPARE(fx.dialogs.boxTexts(), QStringList{"Invalid Password."});
    }

    // The hash of a check costs what it costs in use; the GUI thread goes on meanwhile. A tick
    // delayed past the bound by a loaded machine fails one check, not three.
    void theWindowAnswersWhileThePasswordIsChecked() {
        // No scriptClock here, so the real password checks run and take their real time.
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("pw"));
        QWidget window;
        QList<qint64> longestGaps;
        // Up to three checks: the first whose longest gap is under 100 ms passes the test; if all
        // three stall, the smallest of the three gaps is reported.
        for (int check = 0; check < 3; ++check) {
            qint64 longestGap = 0;
            AnswerPassword(fx.dialogs, QStringLiteral("pw"), [&](PasswordDialog& dialog) {
                QElapsedTimer sinceTick;
                QTimer ticks;
                ticks.setInterval(10ms);
                connect(&ticks, &QTimer::timeout,
                        [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
                ticks.start();
                sinceTick.start();
                PressOk(dialog);
                // Adds the time from the last tick to the end of PressOk, which no tick saw.
                longestGap = std::max(longestGap, sinceTick.elapsed());
            });
            QVERIFY(AskPassword(&window, fx.services));
            longestGaps << longestGap;
            if (longestGap < 100)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("the GUI thread stood still for %1 ms")
                             .arg(*std::min_element(longestGaps.begin(), longestGaps.end()))));
    }

    // Two wrong tries cost nothing; the third makes the next wait 1 s, and each further one
    // doubles it: 3, 4, 5 wrong give 1, 2, 4 s. At 9 wrong doubling would give 64 s, but the row
    // expects 30.
    void wrongPasswordsMakeTheNextDialogWait_data() {
        QTest::addColumn<int>("wrongBefore");
        QTest::addColumn<int>("waitSeconds");
        QTest::newRow("after 2 wrong") << 2 << 0;
        QTest::newRow("after 3 wrong") << 3 << 1;
        QTest::newRow("after 5 wrong") << 5 << 4;
        QTest::newRow("after 9 wrong") << 9 << 30;
    }
    void wrongPasswordsMakeTheNextDialogWait() {
        QFETCH(int, wrongBefore);
        QFETCH(int, waitSeconds);
        LockFixture fx;
        const std::shared_ptr<ScriptedClock> clock = fx.scriptClock();
        // No password set, so that the checks take no time: the empty entry is the right one.
        SetPasswordLock(fx.settings, QStringLiteral("1"), QString());
        QWidget window;
        AnswerPassword(fx.dialogs, QStringLiteral("nope"));
        for (int k = 0; k < wrongBefore; ++k) {
            // Each wrong try comes 30 s after the last, so any earlier wait has passed and the try
            // is taken.
            clock->advance(30s);
            QVERIFY(!AskPassword(&window, fx.services));
        }
        const auto waitText = [](int seconds) {
            return QStringLiteral("Wait %1 s before the next try.").arg(seconds);
        };
        // The stored password is empty, so the empty entry is the right one.
        AnswerPassword(fx.dialogs, QString(), [&](PasswordDialog& dialog) {
            if (waitSeconds > 0) {
                QCOMPARE(dialog.statusLabel->text(), waitText(waitSeconds));
                QVERIFY(!dialog.okButton->isEnabled());
                // Advancing to one second short of the wait, e.g. 4 s - 3 s, leaves "Wait 1 s
                // before the next try."
                clock->advance(std::chrono::seconds(waitSeconds - 1));
                QTRY_COMPARE(dialog.statusLabel->text(), waitText(1));
                // The right one, given too early, is not even checked.
                QTest::keyClick(dialog.passwordEdit, Qt::Key_Return);
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.statusLabel->text(), waitText(1));
                // The last second: the OK button then comes back and the label clears.
                clock->advance(1s);
            }
            QTRY_VERIFY(dialog.okButton->isEnabled());
            QCOMPARE(dialog.statusLabel->text(), QString());
            PressOk(dialog);
        });
        QVERIFY(AskPassword(&window, fx.services));
        // The right password starts the count again.
        QCOMPARE(fx.services.passwordChecks->waitBeforeNextTry().count(), 0);
    }

    // Its window goes while the dialog is open: a show that ends, the program closing it.
    void theDialogGoesWithItsWindow_data() {
        // "hide" is tried only without the box; "delete" and "close" are also tried while the
        // wrong-password box is open.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("duringBox"); // while the box of a wrong password is open
        QTest::newRow("deleted") << "delete" << false;
        QTest::newRow("closed") << "close" << false;
        QTest::newRow("hidden") << "hide" << false;
        QTest::newRow("deleted under the box") << "delete" << true;
        QTest::newRow("closed under the box") << "close" << true;
    }
    void theDialogGoesWithItsWindow() {
        QFETCH(QString, how);
        QFETCH(bool, duringBox);
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("pw"));
        QPointer<QWidget> window = new QWidget;
        // With WA_DeleteOnClose, closing also deletes the window, and the QPointer turns null.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        const auto takeAway = [&] {
            if (how == QLatin1String("delete"))
                delete window.data();
            else if (how == QLatin1String("close"))
                window->close();
            else
                window->hide();
        };
        QPointer<QDialog> asked;
        // Runs once the dialog is shown modally; asked is a QPointer, so it turns null when the
        // dialog is deleted.
        fx.dialogs.whileModal = [&](QDialog& dialog) {
            asked = &dialog;
            if (duringBox) {
                // With duringBox the window is taken away from inside the message box of a wrong
                // answer, after "nope" is entered and OK clicked.
                fx.dialogs.whileMessageBox = [&](const ScriptedDialogs::Box&) { takeAway(); };
                QTest::keyClicks(static_cast<PasswordDialog&>(dialog).passwordEdit, "nope");
                static_cast<PasswordDialog&>(dialog).okButton->click();
            } else {
                takeAway();
            }
            // Waits until the dialog is deleted or hidden before the modal call returns.
            QTRY_VERIFY(!asked || !asked->isVisible());
        };
        QVERIFY(!AskPassword(window, fx.services));
        // Null means the dialog was deleted by the time AskPassword returned, not only hidden.
        QVERIFY(!asked);
        QCOMPARE(fx.dialogs.boxTexts(),
                 duringBox ? QStringList{"Invalid Password."} : QStringList());
        // Deletes the window in the "hide" row, where it still exists; in the other rows window is
        // already null and deleting null does nothing.
        delete window.data();
    }

    void dialogLayout() {
        LockFixture fx;
        PasswordDialog dialog(fx.services);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Password"));
        QCOMPARE(dialog.passwordFrame->title(), QStringLiteral("Password"));
        QCOMPARE(dialog.passwordEdit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(dialog.passwordEdit, QStringLiteral("abc"));
        QCOMPARE(dialog.passwordEdit->displayText(), QStringLiteral("***"));
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("Cancel"));
        // OK must lie left of Cancel, and the dialog offers no maximise button.
        QVERIFY(dialog.okButton->x() < dialog.cancelButton->x());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }
};

QTEST_MAIN(PasswordLockTest)
#include "password_lock_test.moc"
