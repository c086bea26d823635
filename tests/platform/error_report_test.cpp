/*
 * Checks ErrorReport, which runs the numbered steps of a named handler and turns each thrown error
 * into one message box through the dialogs it is given. A failing step shows a box with the
 * error's text, the handler's name and the step's number, and the next step still runs. In test, a
 * throw counts as true, so the guarded block is entered.
 */
#include "ScriptedDialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"

#include <QtTest>

class ErrorReportTest : public QObject {
    Q_OBJECT
private slots:
    void failingStepShowsTheBoxAndTheHandlerGoesOn() {
        ScriptedDialogs dialogs;
        ErrorReport report(dialogs, QStringLiteral("Form1.PushButton2_Click"));
        QStringList ran;
        report.step(100, [&] { ran << "100"; });
        // Step 102 throws, so its box appears, and step 104 still runs after it.
        report.step(102, [&] { throw Failure(QStringLiteral("Type mismatch")); });
        report.step(104, [&] { ran << "104"; });

        QCOMPARE(ran, QStringList({"100", "104"}));
        QCOMPARE(dialogs.boxes.size(), 1);
        const ScriptedDialogs::Box& box = dialogs.boxes.first();
        QCOMPARE(box.caption, QStringLiteral("Application Error"));
        QCOMPARE(box.buttons, MessageButtons::Ok);
        QCOMPARE(box.icon, MessageIcon::Exclamation);
        // The text is the description, CR LF, the handler's place followed by "at line" and the
        // step's number, then a plea for a screenshot.
        QCOMPARE(box.text, QStringLiteral("Type mismatch\r\nin Kestrelwing2021/08/31.Form1."
                                          "PushButton2_Click at line 102\r\rPlease email "
                                          "screenshot of this message to "
                                          "support@ambertide.example"));
    }

    void failingTestEntersTheGuardedBlock() {
        ScriptedDialogs dialogs;
        ErrorReport report(dialogs, QStringLiteral("Form1.Form_Load"));
        // A throwing condition is reported and counts as true, while one that returns false shows
        // nothing, leaving a single box.
        QVERIFY(report.test(158, []() -> bool { throw Failure(QStringLiteral("Overflow")); }));
        QVERIFY(!report.test(160, [] { return false; }));
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes.first().text.contains(QStringLiteral("at line 158")));
    }

    void otherExceptionsAreReportedWithTheirText() {
        ScriptedDialogs dialogs;
        ErrorReport report(dialogs, QStringLiteral("Main.CorrelateListviewsWrapper"));
        // A std::runtime_error, which is no Failure, is reported with its what() text in place of
        // a description.
        report.step(110, [] { throw std::runtime_error("disk gone"); });
        QVERIFY(dialogs.boxes.first().text.startsWith(QStringLiteral("disk gone\r\nin ")));
    }
};

QTEST_MAIN(ErrorReportTest)
#include "error_report_test.moc"
