#include "PasswordScript.h"
#include "ShowFixture.h"

#include <QGroupBox>
#include <QtTest>

namespace {

void lock(ShowFixture& show, const QString& password) {
    SetPasswordLock(show.fx.settings(), QStringLiteral("1"), password);
}

bool controlsEnabled(MainWindow& form) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.addFilesButton, form.startButton, form.helpButton,
                                         form.fileList, form.passwordFrame, form.playModeFrame})
        if (!control->isEnabled())
            return false;
    return true;
}

} // namespace

class LockedShowTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTakesNoInputWhileALockedShowRuns_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock on") << true;
        QTest::newRow("lock off") << false;
    }
    void mainWindowTakesNoInputWhileALockedShowRuns() {
        QFETCH(bool, locked);
        ShowFixture show({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"});
        if (locked)
            lock(show, QStringLiteral("pw"));
        QList<bool> enabledDuringItems;
        show.onPlay = [&](ScriptedPlayer& player) {
            enabledDuringItems << controlsEnabled(*show.form);
            player.playToEnd();
        };
        show.chooseMode(1);
        show.start();
        QCOMPARE(enabledDuringItems, QList<bool>(3, !locked));
        QVERIFY(controlsEnabled(*show.form));
        QVERIFY(show.fx.dialogs.modals.isEmpty());
    }

    void severalWindowsKeepTheMainWindowLockedUntilTheLastCloses() {
        ShowFixture show({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"});
        lock(show, QStringLiteral("pw"));
        show.chooseMode(3);
        show.form->windowCountEdit->setText(QStringLiteral("2"));
        show.start();
        const QList<PlayerWindow*> windows = ShowFixture::loadedWindows(QStringLiteral("Form4"));
        QCOMPARE(windows.size(), 2);
        QVERIFY(!controlsEnabled(*show.form));
        windows[0]->unload();
        QTest::qWait(0);
        QVERIFY(!controlsEnabled(*show.form));
        windows[1]->unload();
        QTRY_VERIFY(controlsEnabled(*show.form));
    }

    void closingTheMainWindowDuringALockedShowAsksForThePassword() {
        ShowFixture show({"/v/1.mp4", "/v/2.mp4"});
        lock(show, QStringLiteral("pw"));
        show.fx.settings().saveSetting(QStringLiteral("Videos"), QStringLiteral("before"));
        bool openAfterWrongPassword = false;
        bool closedAfterRightPassword = false;
        show.onPlay = [&](ScriptedPlayer&) {
            if (openAfterWrongPassword)
                return;
            AnswerPassword(show.fx.dialogs, QStringLiteral("wrong"));
            openAfterWrongPassword = !show.form->close() && !Slideshow().stopRequested &&
                                     show.fx.stored(QStringLiteral("Videos")) == "before";
            AnswerPassword(show.fx.dialogs, QStringLiteral("pw"));
            closedAfterRightPassword = show.form->close();
        };
        show.chooseMode(2);
        show.start();
        QVERIFY(openAfterWrongPassword);
        QVERIFY(closedAfterRightPassword);
        QVERIFY(Slideshow().stopRequested);
        QCOMPARE(show.fx.dialogs.modals.size(), 2);
        QVERIFY(ShowFixture::loadedWindows(QStringLiteral("Form4")).isEmpty());
    }

    void theSystemClosesALockedShowWithoutAPassword() {
        ShowFixture show({"/v/1.mp4", "/v/2.mp4"});
        lock(show, QStringLiteral("pw"));
        show.onPlay = [&](ScriptedPlayer&) { show.form->CloseForSystem(); };
        show.chooseMode(1);
        show.start();
        QVERIFY(show.fx.dialogs.modals.isEmpty());
        QVERIFY(Slideshow().stopRequested);
        QVERIFY(!show.form->isVisible());
    }
};

QTEST_MAIN(LockedShowTest)
#include "locked_show_test.moc"
