// What every box goes through, whoever shows it: a box that nobody may be there to answer closes
// itself after the wait it is given and writes its text to stderr as one line; once the program
// ends for the system no box opens, and a show can tell while one is open.
#include "ScriptedDialogs.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

class UnattendedDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void boxClosesItselfOnlyWhenUnattended_data() {
        QTest::addColumn<bool>("unattended");
        QTest::newRow("attended") << false;
        QTest::newRow("unattended") << true;
    }
    void boxClosesItselfOnlyWhenUnattended() {
        QFETCH(bool, unattended);
        ScriptedDialogs dialogs;
        dialogs.setUnattended([&] { return unattended; }, 1500ms);
        if (unattended)
            QTest::ignoreMessage(QtWarningMsg, "Application Error: Failed in here at line 100");
        bool openWhileShown = false;
        dialogs.whileMessageBox = [&](const ScriptedDialogs::Box&) {
            openWhileShown = dialogs.boxOpen();
        };
        QSignalSpy closed(&dialogs, &Dialogs::boxesClosed);
        dialogs.messageBox(nullptr, "Failed\r\nin here\r\rat line 100", MessageButtons::Ok,
                           MessageIcon::Exclamation, "Application Error");
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].closeAfter, unattended ? std::optional(1500ms) : std::nullopt);
        QVERIFY(openWhileShown);
        QVERIFY(!dialogs.boxOpen());
        QCOMPARE(closed.size(), 1);
    }

    void noBoxOpensOnceClosedForGood_data() {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageResult>("answer");
        QTest::newRow("OK") << MessageButtons::Ok << MessageResult::Ok;
        QTest::newRow("Yes or No") << MessageButtons::YesNo << MessageResult::No;
    }
    void noBoxOpensOnceClosedForGood() {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageResult, answer);
        ScriptedDialogs dialogs;
        dialogs.closeForGood();
        QTest::ignoreMessage(QtWarningMsg, "Kestrelview: Open the folder?");
        QCOMPARE(dialogs.messageBox(nullptr, "Open the folder?", buttons, MessageIcon::None,
                                    "Kestrelview"),
                 answer);
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

QTEST_MAIN(UnattendedDialogsTest)
#include "unattended_dialogs_test.moc"
