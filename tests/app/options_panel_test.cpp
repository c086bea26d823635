/*
 * Exercises the main window's options panel in the test's own process: MainWindowFixture loads a
 * MainWindow over a temporary settings folder, and `fx.stored(key)` reads back what a control
 * wrote, `"<absent>"` when nothing is under that key. Each test changes one control the way a user
 * would and checks the key it writes, the value's form, and when that value reaches the file on
 * disk. Further cases cover when the file is written, the check on a numeric box when it is left,
 * the password being kept only as a hash, and the "More options" dialog.
 */
#include "MainWindowFixture.h"
#include "ScriptedPlayer.h"
#include "app/PasswordField.h"
#include "platform/ListView.h"
#include "platform/PasswordHash.h"
#include "slideshow/SlideshowController.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class OptionsPanelTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a box's object name with its settings key; the loop and password-prompt boxes
    // are stored under keys that differ from their names.
    void checkBoxesStoreTheirStateUnderTheirKeys_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("random start") << "Check1"
                                      << "Check1";
        QTest::newRow("mute") << "Check2"
                              << "Check2";
        QTest::newRow("loop") << "Check3"
                              << "Infinite Loop";
        QTest::newRow("play length") << "Check4"
                                     << "Check4";
        QTest::newRow("password prompt") << "Check5"
                                         << "Password Mouse Move";
    }
    // Each box is flipped twice, so both "1" and "0" are checked whatever state it loaded in. For
    // example, a box loaded unticked is stored "1" and then "0".
    void checkBoxesStoreTheirStateUnderTheirKeys() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        QCheckBox* check = form.findChild<QCheckBox*>(box);
        check->setChecked(!check->isChecked());
        QCOMPARE(fx.stored(key), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        check->setChecked(!check->isChecked());
        QCOMPARE(fx.stored(key), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // A box stored under another name leaves nothing under its own.
        if (box != key)
            QCOMPARE(fx.stored(box), QStringLiteral("<absent>"));
    }

    // Unticking disables the length box but keeps its "15", so ticking it again brings the same
    // value back.
    void playLengthBoxFollowsItsCheckBoxAndKeepsItsText() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.playLengthCheck->setChecked(true);
        QVERIFY(form.playLengthEdit->isEnabled());
        form.playLengthEdit->setText(QStringLiteral("15"));
        form.playLengthCheck->setChecked(false);
        QVERIFY(!form.playLengthEdit->isEnabled());
        QCOMPARE(form.playLengthEdit->text(), QStringLiteral("15"));
        QCOMPARE(fx.stored("Check4"), QStringLiteral("0"));
    }

    // One click rewrites every key of its group: choosing the sizeable mode stores Option1 and
    // Option3 as False as well as Option2 as True.
    void optionButtonsStoreTheirWholeGroup() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.sizeableModeOption->click();
        QCOMPARE(fx.stored("Option1"), QStringLiteral("False"));
        QCOMPARE(fx.stored("Option2"), QStringLiteral("True"));
        QCOMPARE(fx.stored("Option3"), QStringLiteral("False"));
        form.inOrderOption->click();
        QCOMPARE(fx.stored("Option4"), QStringLiteral("False"));
        QCOMPARE(fx.stored("Option5"), QStringLiteral("True"));
        form.severalWindowsModeOption->click();
        QVERIFY(form.windowCountEdit->isEnabled());
        QCOMPARE(form.windowCountEdit->text(), QStringLiteral("4"));
    }

    void textBoxesStoreEveryChangeAsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("play length") << "Text1"
                                     << "Slideshow Interval";
        QTest::newRow("windows") << "Text3"
                                 << "Number Of Videos";
        QTest::newRow("picture time") << "Text4"
                                      << "ImageTime";
    }
    // Each row's box is typed into the same way; the test ticks the play-length box first so that
    // Text1 is enabled.
    void textBoxesStoreEveryChangeAsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.playLengthCheck->setChecked(true);
        QLineEdit* edit = form.findChild<QLineEdit*>(box);
        edit->clear();
        // "7a" is stored as typed: nothing checks for a number while typing, only when the box is
        // left.
        QTest::keyClicks(edit, QStringLiteral("7a"));
        QCOMPARE(fx.stored(key), QStringLiteral("7a"));
    }

    // Each keystroke saves the box; the burst reaches the disk as one write of the whole file.
    void typingInABoxIsOneWriteOfTheWholeFile() {
        // The file starts with only Videos; the keys the panel adds must still come out beside it
        // after the write.
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=\"/v/a.mp4;/v/b.mp4\""));
        MainWindow& form = fx.load();
        // This flush writes out what start-up restored, so SettingsFileWrites counts only the
        // writes made by typing.
        fx.settings().flush(); // what start-up restored
        SettingsFileWrites writes(fx.settingsFolder);
        form.pictureTimeEdit->selectAll();
        QTest::keyClicks(form.pictureTimeEdit, QStringLiteral("12345"));
        // Writes are deferred, so this waits until the burst of five keystrokes has reached the
        // file.
        QTRY_VERIFY(fx.settingsFolder.readRaw().contains(QStringLiteral("\nImageTime=12345\n")));
        // Anything the burst left unwritten goes out now, as a second write.
        fx.settings().flush();
        QCOMPARE(writes.count(), 1);
        const QString file = fx.settingsFolder.readRaw();
        QVERIFY2(file.contains(QStringLiteral("\nVideos=\"/v/a.mp4;/v/b.mp4\"\n")), qPrintable(file));
        // Option5 was never in the raw file, so finding it here shows the write holds the whole
        // file, not just ImageTime.
        QVERIFY2(file.contains(QStringLiteral("\nOption5=False\n")), qPrintable(file));
    }

    // A show may end only with the power: what the panel holds when it starts is on disk.
    void changeJustBeforeAShowIsOnDiskWhenItStarts() {
        MainWindowFixture fx;
        // A ScriptedPlayer lets Start run a show in the test's own process.
        fx.createPlayer = [](QWidget* parent) { return new ScriptedPlayer(parent); };
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=/v/a.mp4"));
        MainWindow& form = fx.load();
        fx.settings().flush(); // what start-up restored
        form.muteCheck->setChecked(true);
        form.startButton->click();
        QVERIFY(form.slideshow().isShowRunning());
        // This is read straight after the click with no wait: starting the show must itself have
        // put the mute tick on disk.
        QVERIFY(fx.settingsFolder.readRaw().contains(QStringLiteral("\nCheck2=1\n")));
    }

    void leavingANonNumericBoxComplainsAndTakesTheFocusBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complains");
        QTest::newRow("number then letter") << "10a" << true;
        QTest::newRow("empty") << "" << true;
        // Blanks around a number are accepted, while an empty box counts as non-numeric.
        QTest::newRow("blanks around a number") << " 12 " << false;
    }
    void leavingANonNumericBoxComplainsAndTakesTheFocusBack() {
        QFETCH(QString, text);
        QFETCH(bool, complains);
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.windowCountEdit->setFocus();
        QTRY_VERIFY(form.windowCountEdit->hasFocus());
        form.windowCountEdit->setText(text);
        QTest::keyClick(form.windowCountEdit, Qt::Key_Tab);
        if (complains) {
            // The fixture collects message boxes instead of showing them, so their text and
            // caption can be compared.
            QCOMPARE(fx.dialogs.boxTexts(), QStringList({"Must be a numeric entry."}));
            QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
            // The focus comes back only after the message box, so this waits for it.
            QTRY_VERIFY(form.windowCountEdit->hasFocus());
        } else {
            QVERIFY(fx.dialogs.boxes.isEmpty());
            QVERIFY(!form.windowCountEdit->hasFocus());
        }
        // The text is stored as typed in every row, even when leaving the box raised a complaint.
        QCOMPARE(fx.stored("Number Of Videos"), text);
    }

    void passwordPromptFocusesThePasswordOnlyOnAShownWindow() {
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Password%20Mouse%20Move=1"));
        MainWindow& form = fx.load();
        // A lock loaded as ticked enables the password box, but it gets no focus while the window
        // is hidden.
        QVERIFY(form.passwordEdit->isEnabled());
        QVERIFY(!form.passwordEdit->hasFocus());
        form.passwordCheck->setChecked(false);
        QVERIFY(!form.passwordEdit->isEnabled());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.passwordCheck->setChecked(true);
        // Once the window is shown, ticking the box moves the focus to the password; the focus
        // arrives later, hence the wait.
        QTRY_VERIFY(form.passwordEdit->hasFocus());
    }

    // A screen reader names every box and list; the caption beside the picture time is its label.
    void boxesAndListsHaveNames() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        QSet<QString> names;
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.fileList, form.folderList, form.windowCountEdit, form.passwordEdit,
                 form.playLengthEdit, form.pictureTimeEdit}) {
            // This is the name a screen reader would announce, taken from the control's
            // accessibility interface.
            const QString name =
                QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            names.insert(name);
        }
        // Six distinct names mean that no two controls share one.
        QCOMPARE(names.size(), 6);
        QCOMPARE(form.pictureTimeLabel->buddy(), form.pictureTimeEdit);
    }

    void passwordIsStoredOnlyAsAHash() {
        MainWindowFixture fx;
        // With the fixture's cost cleared, the hash uses the program's own cost, which the prefix
        // check below pins down.
        fx.passwordCost.reset();
        MainWindow& form = fx.load();
        form.passwordCheck->setChecked(true);
        QTest::keyClicks(form.passwordEdit, QStringLiteral("Kiosk#7"));
        QCOMPARE(form.passwordEdit->echoMode(), QLineEdit::Password);
        // Seven typed characters give seven asterisks, and the real text is never displayed.
        QCOMPARE(form.passwordEdit->displayText(), QStringLiteral("*******"));
        // Hashing waits for a pause in the typing.
        QCOMPARE(fx.stored("Password"), QStringLiteral("<absent>"));
        // The hash appears only after the pause in typing, hence the wait.
        QTRY_VERIFY(password::isHash(fx.stored("Password")));
        // libsodium's interactive cost: 64 MiB, two passes.
        QVERIFY2(fx.stored("Password").startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")),
                 qPrintable(fx.stored("Password")));
        QVERIFY(password::verify(fx.stored("Password"), QStringLiteral("Kiosk#7")));
        // The plain password must appear nowhere in the file, only its hash.
        QVERIFY(!fx.settingsFolder.readRaw().contains(QStringLiteral("Kiosk#7")));

        // The next start shows a mask; typing replaces the whole password.
        form.close();
        // A second window on the same services reads the same stored hash. It shows the mask,
        // since the password itself cannot be recovered.
        MainWindow again(*fx.services);
        again.load();
        QCOMPARE(again.passwordEdit->text(), PasswordField::kMask);
        again.passwordEdit->setFocus();
        // The first keystroke replaces the mask, so the text is "new" and not the mask followed by
        // "new".
        QTest::keyClicks(again.passwordEdit, QStringLiteral("new"));
        QCOMPARE(again.passwordEdit->text(), QStringLiteral("new"));
        // Committing stores the hash at once instead of waiting for a pause in typing.
        again.commitPassword();
        QVERIFY(password::verify(fx.stored("Password"), QStringLiteral("new")));
        again.passwordEdit->selectAll();
        QTest::keyClick(again.passwordEdit, Qt::Key_Backspace);
        again.commitPassword();
        // Clearing the box and committing stores an empty value rather than removing the key.
        QCOMPARE(fx.stored("Password"), QString());
    }

    // Each option of "More options..." is stored under its key at the tick, a reopened dialog
    // shows it, and the show reads it from there.
    void moreOptionsStoreTheirTicks() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        const auto openDialog = [&form] {
            form.moreOptionsButton->click();
            return form.findChild<QDialog*>(QStringLiteral("MoreOptions"));
        };
        QDialog* dialog = openDialog();
        QVERIFY(dialog);
        const QString keys[] = {QStringLiteral("Play Every File"),
                                QStringLiteral("Shuffle Without Repeats"),
                                QStringLiteral("Show File Name")};
        // Each of the three boxes starts unticked on a fresh file, and each click stores "1"
        // immediately.
        for (const QString& key : keys) {
            auto* box = dialog->findChild<QCheckBox*>(key);
            QVERIFY2(box, qPrintable(key));
            QVERIFY(!box->isChecked());
            box->click();
            QCOMPARE(fx.stored(key), QStringLiteral("1"));
        }
        // The form's getters reflect the ticks, which is how the show reads these options.
        QVERIFY(form.shuffleWithoutRepeats());
        QVERIFY(form.showFileName());
        dialog->close();
        // The dialog disappears only after closing is processed, so the test waits until it can no
        // longer be found.
        QTRY_VERIFY(!form.findChild<QDialog*>(QStringLiteral("MoreOptions")));

        dialog = openDialog();
        QVERIFY(dialog);
        // The reopened dialog has been built from the stored settings, so the earlier tick shows
        // again.
        auto* shuffle = dialog->findChild<QCheckBox*>(keys[1]);
        QVERIFY(shuffle->isChecked());
        shuffle->click();
        QCOMPARE(fx.stored(keys[1]), QStringLiteral("0"));
        QVERIFY(!form.shuffleWithoutRepeats());
        // Unticking shuffle leaves the show-file-name option untouched.
        QVERIFY(form.showFileName());
    }
};

QTEST_MAIN(OptionsPanelTest)
#include "options_panel_test.moc"
