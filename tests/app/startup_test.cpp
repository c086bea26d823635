/*
 * Qt Test cases that start the main window through MainWindowFixture and check what start-up
 * restores: which options are checked, what the fields and lists hold, which controls are enabled,
 * what the settings store keeps afterwards and which message boxes were raised. Each case builds
 * its own fixture. Any raw settings text or program-folder file is written before load(), because
 * load() is what runs the restore. The data-driven case pairs one value that cannot be converted
 * with the label number its error message must name.
 */
#include "MainWindowFixture.h"
#include "medialist/MediaListController.h"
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
    // No settings file is written, so every control shows the state it gets when no key is
    // present.
    void firstStartShowsEveryDefault() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        QCOMPARE(form.fileList->count(), 0);
        QCOMPARE(form.folderList->count(), 0);
        QCOMPARE(form.mediaLists().playList().count(), 0);
        QVERIFY(form.fullscreenModeOption->isChecked());
        QVERIFY(!form.sizeableModeOption->isChecked() && !form.severalWindowsModeOption->isChecked());
        QVERIFY(form.randomOrderOption->isChecked());
        QVERIFY(!form.inOrderOption->isChecked());
        QVERIFY(form.loopCheck->isChecked());
        for (QCheckBox* box : {form.randomStartCheck, form.muteCheck, form.playLengthCheck, form.passwordCheck})
            QVERIFY(!box->isChecked());
        QCOMPARE(form.playLengthEdit->text(), QStringLiteral("10"));
        QCOMPARE(form.windowCountEdit->text(), QStringLiteral("4"));
        QCOMPARE(form.pictureTimeEdit->text(), QStringLiteral("5"));
        QCOMPARE(form.passwordEdit->text(), QString());
        QVERIFY(!form.passwordEdit->isEnabled());
        QVERIFY(!form.playLengthEdit->isEnabled());
        // The fixture collects every message box raised during load(). Empty means start-up
        // reported nothing.
        QVERIFY(fx.dialogs.boxes.isEmpty());
        QCOMPARE(form.windowTitle(), QStringLiteral("Kestrelview"));
        QCOMPARE(form.fileList->headerItem()->text(0), QStringLiteral(" Video File(s)"));
        QCOMPARE(form.folderList->columnCount(), 2);
        // The restore runs the handlers, so the store now mirrors the panel.
        QCOMPARE(fx.stored("Infinite Loop"), QStringLiteral("1"));
        QCOMPARE(fx.stored("Option4"), QStringLiteral("True"));
        // This is the key behind playLengthEdit: the hand-written case stores "12x" under it and
        // sees that text in the field.
        QCOMPARE(fx.stored("Slideshow Interval"), QStringLiteral("10"));
    }

    void handWrittenFileIsRestored() {
        MainWindowFixture fx;
        // Spaces in keys and ';' inside entries are percent-encoded, and list entries are split on
        // ';'.
        fx.settingsFolder.writeRaw(QStringLiteral(
            "Option1=False\nOption2=True\nOption3=True\nOption4=True\nOption5=True\n"
            "Check1=1\nCheck4=1\nInfinite%20Loop=0\nPassword%20Mouse%20Move=7\n"
            "Videos=\"/v/a.mp4;;/v/b.mp4;\"\nListview5=\"/f/one/; ; /f/two/;/f/rock%3Broll/\"\n"
            "Slideshow%20Interval=12x\n"));
        MainWindow& form = fx.load();
        // The last button of a group whose key says "True" wins.
        QVERIFY(form.severalWindowsModeOption->isChecked());
        QVERIFY(form.inOrderOption->isChecked() && !form.randomOrderOption->isChecked());
        QVERIFY(form.randomStartCheck->isChecked());
        QVERIFY(form.playLengthCheck->isChecked() && form.playLengthEdit->isEnabled());
        QVERIFY(!form.loopCheck->isChecked());
        QVERIFY(form.passwordCheck->isChecked() && form.passwordEdit->isEnabled());
        // The text is restored as written, with no numeric check, so "12x" stays.
        QCOMPARE(form.playLengthEdit->text(), QStringLiteral("12x"));
        QCOMPARE(form.fileList->texts(), QStringList({"/v/a.mp4", "/v/b.mp4"}));
        // Empty and all-blank entries, such as ";;", the trailing ';' and "; ;", are dropped. A
        // leading space on a real entry is kept, as in " /f/two/".
        QCOMPARE(form.folderList->texts(), QStringList({"/f/one/", " /f/two/", "/f/rock;roll/"}));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    void sizeableModeComesBackChosen() {
        MainWindowFixture fx;
        // Only Option2 says "True", so the middle mode button wins.
        fx.settingsFolder.writeRaw(QStringLiteral("Option1=False\nOption2=True\nOption3=False"));
        MainWindow& form = fx.load();
        QVERIFY(form.sizeableModeOption->isChecked());
        QVERIFY(!form.fullscreenModeOption->isChecked() && !form.severalWindowsModeOption->isChecked());
    }

    void valueThatDoesNotConvertIsReportedAndStartupGoesOn_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("label");
        QTest::newRow("letters under Check1") << "Check1=abc" << 150;
        QTest::newRow("empty Infinite Loop") << "Infinite%20Loop=" << 146;
        QTest::newRow("Option2 neither Boolean nor number") << "Option2=maybe" << 142;
        // Check2=5 converts to a number but is outside what a check box accepts, so it is reported
        // like the others.
        QTest::newRow("check value out of range") << "Check2=5" << 154;
    }
    void valueThatDoesNotConvertIsReportedAndStartupGoesOn() {
        QFETCH(QString, line);
        QFETCH(int, label);
        MainWindowFixture fx;
        // Videos and Option5 come after the failing line, so seeing them restored proves the rest
        // of Form_Load still ran.
        fx.settingsFolder.writeRaw(line + QStringLiteral("\nVideos=/v/a.mp4\nOption5=True"));
        MainWindow& form = fx.load();
        QCOMPARE(fx.dialogs.boxes.size(), 1);
        QVERIFY(fx.dialogs.boxes.first().text.contains(
            QStringLiteral("in Kestrelwing2021/08/31.Form1.Form_Load at line %1").arg(label)));
        // Designed states stay where the value failed; later steps still ran.
        QVERIFY(!form.randomStartCheck->isChecked());
        // Row 146 fails on Infinite Loop itself, so loopCheck keeps its unchecked designed state.
        // In the other rows the key is absent and the checked default applies.
        QCOMPARE(form.loopCheck->isChecked(), label != 146);
        QVERIFY(!form.muteCheck->isChecked());
        QVERIFY(form.fullscreenModeOption->isChecked());
        QCOMPARE(form.fileList->texts(), QStringList({"/v/a.mp4"}));
        // Option5=True is what selects inOrderOption here.
        QVERIFY(form.inOrderOption->isChecked());
    }

    void legacyPlainPasswordIsReplacedByItsHash() {
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Password=opensesame"));
        MainWindow& form = fx.load();
        const QString stored = fx.stored("Password");
        QVERIFY(password::isHash(stored));
        QVERIFY(password::verify(stored, QStringLiteral("opensesame")));
        // The rewritten file may reach disk after load() returns, so QTRY_VERIFY polls until the
        // plain text is gone or the timeout ends.
        QTRY_VERIFY(!fx.settingsFolder.readRaw().contains(QStringLiteral("opensesame")));
        QVERIFY(form.passwordEdit->text() != QStringLiteral("opensesame"));
        // The field must hold neither the plain password nor show its text in clear.
        QCOMPARE(form.passwordEdit->echoMode(), QLineEdit::Password);
    }

    void skinFileGivesTheButtonFaceColour() {
        // The same window is loaded once without and once with the skin file, and the expected
        // background differs.
        for (const bool skinned : {false, true}) {
            MainWindowFixture fx;
            if (skinned) {
                // The empty x/o.cjs file's presence alone selects the platform button colour
                // instead of white.
                QDir(fx.programFolder.path()).mkpath(QStringLiteral("x"));
                QFile(fx.programFolder.path() + QStringLiteral("/x/o.cjs"))
                    .open(QIODevice::WriteOnly);
            }
            MainWindow& form = fx.load();
            const QColor expected =
                skinned ? QGuiApplication::palette().color(QPalette::Button) : QColor(Qt::white);
            for (QWidget* control : std::initializer_list<QWidget*>{&form, form.playModeFrame, form.randomStartCheck,
                                                                    form.randomOrderOption, form.pictureTimeLabel})
                QCOMPARE(control->palette().color(control->backgroundRole()), expected);
        }
    }

    void cursorFileBecomesTheCustomPointer() {
        MainWindowFixture fx;
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::red);
        const QString cursorFile = fx.programFolder.path() + QStringLiteral("/HAND-M.CUR");
        // The image is written in ico format under the .CUR name the program looks for.
        QImageWriter writer(cursorFile, "ico");
        QVERIFY(writer.write(hand));
        MainWindow& form = fx.load();
        // Pixel (5,5) of a 32×32 image filled with red must come back red, so the loaded file
        // became the pointer.
        QCOMPARE(form.pointer().customCursor().pixmap().toImage().pixelColor(5, 5),
                 QColor(Qt::red));
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    void unreadableCursorFileIsReported() {
        MainWindowFixture fx;
        QFile junk(fx.programFolder.path() + QStringLiteral("/HAND-M.CUR"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a cursor");
        junk.close();
        // The window is not inspected. Only the report about the unreadable file matters here.
        fx.load();
        QCOMPARE(fx.dialogs.boxes.size(), 1);
        // Label 104 is the one the cursor-loading step of Form_Load reports.
        QVERIFY(fx.dialogs.boxes.first().text.contains(QStringLiteral("Form_Load at line 104")));
    }
};

// QTEST_MAIN supplies main(). Including the .moc is needed because Q_OBJECT is declared in this
// .cpp.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
