#include "Form1Fixture.h"
#include "app/PasswordField.h"
#include "platform/PasswordHash.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

class OptionsPanelTest : public QObject {
    Q_OBJECT
private slots:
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
    void checkBoxesStoreTheirStateUnderTheirKeys() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        Form1Fixture fx;
        Form1& form = fx.load();
        QCheckBox* check = form.findChild<QCheckBox*>(box);
        check->setChecked(!check->isChecked());
        QCOMPARE(fx.stored(key), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        check->setChecked(!check->isChecked());
        QCOMPARE(fx.stored(key), check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // A box stored under another name leaves nothing under its own.
        if (box != key)
            QCOMPARE(fx.stored(box), QStringLiteral("<absent>"));
    }

    void playLengthBoxFollowsItsCheckBoxAndKeepsItsText() {
        Form1Fixture fx;
        Form1& form = fx.load();
        form.Check4->setChecked(true);
        QVERIFY(form.Text1->isEnabled());
        form.Text1->setText(QStringLiteral("15"));
        form.Check4->setChecked(false);
        QVERIFY(!form.Text1->isEnabled());
        QCOMPARE(form.Text1->text(), QStringLiteral("15"));
        QCOMPARE(fx.stored("Check4"), QStringLiteral("0"));
    }

    void optionButtonsStoreTheirWholeGroup() {
        Form1Fixture fx;
        Form1& form = fx.load();
        form.Option2->click();
        QCOMPARE(fx.stored("Option1"), QStringLiteral("False"));
        QCOMPARE(fx.stored("Option2"), QStringLiteral("True"));
        QCOMPARE(fx.stored("Option3"), QStringLiteral("False"));
        form.Option5->click();
        QCOMPARE(fx.stored("Option4"), QStringLiteral("False"));
        QCOMPARE(fx.stored("Option5"), QStringLiteral("True"));
        form.Option3->click();
        QVERIFY(form.Text3->isEnabled());
        QCOMPARE(form.Text3->text(), QStringLiteral("4"));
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
    void textBoxesStoreEveryChangeAsTyped() {
        QFETCH(QString, box);
        QFETCH(QString, key);
        Form1Fixture fx;
        Form1& form = fx.load();
        form.Check4->setChecked(true);
        QLineEdit* edit = form.findChild<QLineEdit*>(box);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("7a"));
        QCOMPARE(fx.stored(key), QStringLiteral("7a"));
    }

    void leavingANonNumericBoxComplainsAndTakesTheFocusBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complains");
        QTest::newRow("number then letter") << "10a" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks around a number") << " 12 " << false;
    }
    void leavingANonNumericBoxComplainsAndTakesTheFocusBack() {
        QFETCH(QString, text);
        QFETCH(bool, complains);
        Form1Fixture fx;
        Form1& form = fx.load();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Text3->setFocus();
        QTRY_VERIFY(form.Text3->hasFocus());
        form.Text3->setText(text);
        QTest::keyClick(form.Text3, Qt::Key_Tab);
        if (complains) {
            QCOMPARE(fx.dialogs.boxTexts(), QStringList({"Must be a numeric entry."}));
            QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
            QTRY_VERIFY(form.Text3->hasFocus());
        } else {
            QVERIFY(fx.dialogs.boxes.isEmpty());
            QVERIFY(!form.Text3->hasFocus());
        }
        QCOMPARE(fx.stored("Number Of Videos"), text);
    }

    void passwordPromptFocusesThePasswordOnlyOnAShownWindow() {
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Password%20Mouse%20Move=1"));
        Form1& form = fx.load();
        QVERIFY(form.Text2->isEnabled());
        QVERIFY(!form.Text2->hasFocus());
        form.Check5->setChecked(false);
        QVERIFY(!form.Text2->isEnabled());
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Check5->setChecked(true);
        QTRY_VERIFY(form.Text2->hasFocus());
    }

    void passwordIsStoredOnlyAsAHash() {
        Form1Fixture fx;
        Form1& form = fx.load();
        form.Check5->setChecked(true);
        QTest::keyClicks(form.Text2, QStringLiteral("Kiosk#7"));
        QCOMPARE(form.Text2->echoMode(), QLineEdit::Password);
        QCOMPARE(form.Text2->displayText().size(), 7);
        QVERIFY(!form.Text2->displayText().contains(QStringLiteral("Kiosk")));
        // Hashing waits for a pause in the typing.
        QCOMPARE(fx.stored("Password"), QStringLiteral("<absent>"));
        QTRY_VERIFY(password::isHash(fx.stored("Password")));
        QVERIFY(password::verify(fx.stored("Password"), QStringLiteral("Kiosk#7")));
        QVERIFY(!fx.settingsFolder.readRaw().contains(QStringLiteral("Kiosk#7")));

        // The next start shows a mask; typing replaces the whole password.
        form.close();
        Form1 again(*fx.services);
        again.Form_Load();
        QCOMPARE(again.Text2->text(), PasswordField::kMask);
        again.Text2->setFocus();
        QTest::keyClicks(again.Text2, QStringLiteral("new"));
        QCOMPARE(again.Text2->text(), QStringLiteral("new"));
        again.CommitPassword();
        QVERIFY(password::verify(fx.stored("Password"), QStringLiteral("new")));
        again.Text2->selectAll();
        QTest::keyClick(again.Text2, Qt::Key_Backspace);
        again.CommitPassword();
        QCOMPARE(fx.stored("Password"), QString());
    }
};

QTEST_MAIN(OptionsPanelTest)
#include "options_panel_test.moc"
