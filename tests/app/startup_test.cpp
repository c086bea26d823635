#include "Form1Fixture.h"
#include "platform/ListView.h"
#include "platform/PasswordHash.h"
#include "platform/WindowPointer.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartShowsEveryDefault() {
        Form1Fixture fx;
        Form1& form = fx.load();
        QCOMPARE(form.ListView1->count(), 0);
        QCOMPARE(form.ListView5->count(), 0);
        QCOMPARE(form.ListView2->count(), 0);
        QVERIFY(form.Option1->isChecked());
        QVERIFY(!form.Option2->isChecked() && !form.Option3->isChecked());
        QVERIFY(form.Option4->isChecked());
        QVERIFY(!form.Option5->isChecked());
        QVERIFY(form.Check3->isChecked());
        for (QCheckBox* box : {form.Check1, form.Check2, form.Check4, form.Check5})
            QVERIFY(!box->isChecked());
        QCOMPARE(form.Text1->text(), QStringLiteral("10"));
        QCOMPARE(form.Text3->text(), QStringLiteral("4"));
        QCOMPARE(form.Text4->text(), QStringLiteral("5"));
        QCOMPARE(form.Text2->text(), QString());
        QVERIFY(!form.Text2->isEnabled());
        QVERIFY(!form.Text1->isEnabled());
        QVERIFY(fx.dialogs.boxes.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Kestrelview"));
        QCOMPARE(form.ListView1->headerItem()->text(0), QStringLiteral(" Video File(s)"));
        QCOMPARE(form.ListView5->columnCount(), 2);
        QVERIFY(!form.ListView2->isVisibleTo(&form));
        // The restore runs the handlers, so the store now mirrors the panel.
        QCOMPARE(fx.stored("Infinite Loop"), QStringLiteral("1"));
        QCOMPARE(fx.stored("Option4"), QStringLiteral("True"));
        QCOMPARE(fx.stored("Slideshow Interval"), QStringLiteral("10"));
    }

    void handWrittenFileIsRestored() {
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral(
            "Option1=False\nOption2=True\nOption3=True\nOption4=True\nOption5=True\n"
            "Check1=1\nCheck4=1\nInfinite%20Loop=0\nPassword%20Mouse%20Move=7\n"
            "Videos=\"/v/a.mp4;;/v/b.mp4;\"\nListview5=\"/f/one/; ; /f/two/;/f/rock%3Broll/\"\n"
            "Slideshow%20Interval=12x\n"));
        Form1& form = fx.load();
        // The last button of a group whose key says "True" wins.
        QVERIFY(form.Option3->isChecked());
        QVERIFY(form.Option5->isChecked() && !form.Option4->isChecked());
        QVERIFY(form.Check1->isChecked());
        QVERIFY(form.Check4->isChecked() && form.Text1->isEnabled());
        QVERIFY(!form.Check3->isChecked());
        QVERIFY(form.Check5->isChecked() && form.Text2->isEnabled());
        QCOMPARE(form.Text1->text(), QStringLiteral("12x"));
        QCOMPARE(form.ListView1->texts(), QStringList({"/v/a.mp4", "/v/b.mp4"}));
        QCOMPARE(form.ListView5->texts(), QStringList({"/f/one/", " /f/two/", "/f/rock;roll/"}));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    void sizeableModeComesBackChosen() {
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Option1=False\nOption2=True\nOption3=False"));
        Form1& form = fx.load();
        QVERIFY(form.Option2->isChecked());
        QVERIFY(!form.Option1->isChecked() && !form.Option3->isChecked());
    }

    void valueThatDoesNotConvertIsReportedAndStartupGoesOn_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("label");
        QTest::newRow("letters under Check1") << "Check1=abc" << 150;
        QTest::newRow("empty Infinite Loop") << "Infinite%20Loop=" << 146;
        QTest::newRow("Option2 neither Boolean nor number") << "Option2=maybe" << 142;
        QTest::newRow("check value out of range") << "Check2=5" << 154;
    }
    void valueThatDoesNotConvertIsReportedAndStartupGoesOn() {
        QFETCH(QString, line);
        QFETCH(int, label);
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(line + QStringLiteral("\nVideos=/v/a.mp4\nOption5=True"));
        Form1& form = fx.load();
        QCOMPARE(fx.dialogs.boxes.size(), 1);
        QVERIFY(fx.dialogs.boxes.first().text.contains(
            QStringLiteral("in Kestrelwing2021/08/31.Form1.Form_Load at line %1").arg(label)));
        // Designed states stay where the value failed; later steps still ran.
        QVERIFY(!form.Check1->isChecked());
        QCOMPARE(form.Check3->isChecked(), label != 146);
        QVERIFY(!form.Check2->isChecked());
        QVERIFY(form.Option1->isChecked());
        QCOMPARE(form.ListView1->texts(), QStringList({"/v/a.mp4"}));
        QVERIFY(form.Option5->isChecked());
    }

    void legacyPlainPasswordIsReplacedByItsHash() {
        Form1Fixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Password=opensesame"));
        Form1& form = fx.load();
        const QString stored = fx.stored("Password");
        QVERIFY(password::isHash(stored));
        QVERIFY(password::verify(stored, QStringLiteral("opensesame")));
        QVERIFY(!fx.settingsFolder.readRaw().contains(QStringLiteral("opensesame")));
        QVERIFY(form.Text2->text() != QStringLiteral("opensesame"));
        QCOMPARE(form.Text2->echoMode(), QLineEdit::Password);
    }

    void skinFileGivesTheButtonFaceColour() {
        for (const bool skinned : {false, true}) {
            Form1Fixture fx;
            if (skinned) {
                QDir(fx.programFolder.path()).mkpath(QStringLiteral("x"));
                QFile(fx.programFolder.path() + QStringLiteral("/x/o.cjs"))
                    .open(QIODevice::WriteOnly);
            }
            Form1& form = fx.load();
            const QColor expected =
                skinned ? QGuiApplication::palette().color(QPalette::Button) : QColor(Qt::white);
            for (QWidget* control : std::initializer_list<QWidget*>{&form, form.Frame1, form.Check1,
                                                                    form.Option4, form.Label1})
                QCOMPARE(control->palette().color(control->backgroundRole()), expected);
        }
    }

    void cursorFileBecomesTheCustomPointer() {
        Form1Fixture fx;
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::red);
        const QString cursorFile = fx.programFolder.path() + QStringLiteral("/HAND-M.CUR");
        QImageWriter writer(cursorFile, "ico");
        QVERIFY(writer.write(hand));
        Form1& form = fx.load();
        QCOMPARE(form.pointer().customCursor().pixmap().toImage().pixelColor(5, 5),
                 QColor(Qt::red));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    void unreadableCursorFileIsReported() {
        Form1Fixture fx;
        QFile junk(fx.programFolder.path() + QStringLiteral("/HAND-M.CUR"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a cursor");
        junk.close();
        fx.load();
        QCOMPARE(fx.dialogs.boxes.size(), 1);
        QVERIFY(fx.dialogs.boxes.first().text.contains(QStringLiteral("Form_Load at line 104")));
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
