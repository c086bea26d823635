#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "player/PasswordDialog.h"
#include "player/PasswordLock.h"
#include "slideshow/SlideshowState.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

struct LockFixture {
    TempSettings settingsFolder;
    QTemporaryDir programFolder;
    ScriptedDialogs dialogs;
    SettingsStore settings;
    AppServices services{dialogs, settings, programFolder.path(), nullptr};
    ScriptedPlayer player;
};

void pressEnter(PasswordDialog& form) {
    QTest::keyClick(form.passwordEdit, Qt::Key_Return);
}
void pressCancel(PasswordDialog& form) {
    form.startButton->click();
}
void closeBox(PasswordDialog& form) {
    form.close();
}
void leaveAlone(PasswordDialog& form) {
    form.setIdleTimeout(std::chrono::milliseconds(50));
    QTRY_VERIFY(!form.isVisible());
}

} // namespace

class PasswordLockTest : public QObject {
    Q_OBJECT
private slots:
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
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), stored);
        const std::function<void(PasswordDialog&)> finishers[] = {PressOk, pressEnter, pressCancel, closeBox,
                                                         leaveAlone};
        AnswerPassword(fx.dialogs, entry, finishers[finish]);
        fx.player.setURL(QStringLiteral("/v/a.mp4"));
        Slideshow().stopRequested = false;

        QWidget window;
        AskPasswordToStop(&window, fx.player, fx.services);

        QCOMPARE(fx.dialogs.modals.size(), 1);
        QCOMPARE(Slideshow().passwordAccepted, stops);
        QCOMPARE(Slideshow().stopRequested, stops);
        QCOMPARE(fx.player.playState() == PlayStateReady, stops);
        QCOMPARE(fx.dialogs.boxTexts(),
                 invalidMessage ? QStringList{"Invalid Password."} : QStringList{});
        if (invalidMessage)
            QCOMPARE(fx.dialogs.boxes.first().caption, QStringLiteral("Kestrelview"));
    }

    void lockOffAsksNothing_data() {
        QTest::addColumn<QString>("lockValue");
        QTest::newRow("0") << "0";
        QTest::newRow("2") << "2";
        QTest::newRow("not a number") << "on";
        QTest::newRow("missing") << "";
    }
    void lockOffAsksNothing() {
        QFETCH(QString, lockValue);
        LockFixture fx;
        if (!lockValue.isEmpty())
            SetPasswordLock(fx.settings, lockValue, QStringLiteral("pw"));
        Slideshow().stopRequested = false;
        QWidget window;
        AskPasswordToStop(&window, fx.player, fx.services);
        QVERIFY(fx.dialogs.modals.isEmpty());
        QVERIFY(!Slideshow().stopRequested);
    }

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

    void theBoxOfAWrongPasswordIsNotCutShort() {
        LockFixture fx;
        SetPasswordLock(fx.settings, QStringLiteral("1"), QStringLiteral("pw"));
        const std::chrono::milliseconds timeout(50);
        bool openUnderTheBox = false;
        AnswerPassword(fx.dialogs, QStringLiteral("nope"), [&](PasswordDialog& form) {
            form.setIdleTimeout(timeout);
            fx.dialogs.whileMessageBox = [&](const ScriptedDialogs::Box&) {
                QTest::qWait(int(timeout.count()) * 5);
                openUnderTheBox = form.isVisible();
            };
            PressOk(form);
        });
        QWidget window;
        QVERIFY(!AskPassword(&window, fx.services));
        QCOMPARE(fx.dialogs.boxTexts(), QStringList{"Invalid Password."});
        QVERIFY(openUnderTheBox);
    }

    void dialogLayout() {
        LockFixture fx;
        PasswordDialog dialog(fx.services);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Password"));
        QCOMPARE(dialog.passwordFrame->title(), QStringLiteral("Password"));
        QCOMPARE(dialog.passwordEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.okButton->x() < dialog.cancelButton->x());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }
};

QTEST_MAIN(PasswordLockTest)
#include "password_lock_test.moc"
