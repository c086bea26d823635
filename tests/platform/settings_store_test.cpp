#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "platform/ErrorReport.h"
#include "platform/SettingsStore.h"

#include <QtTest>

namespace {

const QString kLocation = QStringLiteral("Form1.Test");

// The boxes' first lines: the failure's description and where the step stands.
QStringList reported(const ScriptedDialogs& dialogs) {
    QStringList lines;
    for (const QString& text : dialogs.boxTexts())
        lines << text.section(QStringLiteral("\r\r"), 0, 0).replace(QStringLiteral("\r\n"), " ");
    return lines;
}

QStringList& warnings() {
    static QStringList lines;
    return lines;
}

void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        warnings() << text;
}

QString failureAt(const TempSettings& settings, int line) {
    return QStringLiteral("Cannot write the settings file %1 in Kestrelwing2021/08/31.%2 at line %3")
        .arg(settings.fileName(), kLocation)
        .arg(line);
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void lineThatCannotBeParsedIsNoWriteFailure_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("note") << QByteArray("# note");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("stray byte") << QByteArray("\xff");
        QTest::newRow("value without key") << QByteArray("=1");
        QTest::newRow("header without its bracket") << QByteArray("[Other");
    }

    void lineThatCannotBeParsedIsNoWriteFailure() {
        QFETCH(QByteArray, line);
        TempSettings settingsFolder;
        settingsFolder.writeRaw(QStringLiteral("Videos=/a/x.mp4;/a/y.mp4"));
        QFile file(settingsFolder.fileName());
        QVERIFY(file.open(QIODevice::Append));
        file.write(line + '\n');
        file.close();
        SettingsStore store;
        QCOMPARE(store.getSetting(QStringLiteral("Videos"), QString()),
                 QStringLiteral("/a/x.mp4;/a/y.mp4"));

        ScriptedDialogs dialogs;
        ErrorReport(dialogs, kLocation).step(1, [&] {
            store.saveSetting(QStringLiteral("Check1"), QStringLiteral("1"));
            store.flush();
        });
        QCOMPARE(reported(dialogs), QStringList());
        QCOMPARE(store.fileName(), settingsFolder.fileName());
        QCOMPARE(settingsFolder.readRaw(),
                 QStringLiteral("[Kestrelview]\nCheck1=1\nVideos=\"/a/x.mp4;/a/y.mp4\"\n"));
    }

    // Whoever writes, a failed write is reported once, by the step that asked for the write or
    // made the change; the change waits for the next write, and a write that succeeds reports
    // nothing old.
    void failedWriteIsReportedOnceAndItsChangeWrittenLater_data() {
        QTest::addColumn<bool>("savedInAStep");
        QTest::addColumn<bool>("flushedInAStep");
        QTest::addColumn<int>("reportedAt"); // 0: only logged
        QTest::newRow("flushed by a step") << false << true << 20;
        QTest::newRow("saved by a step, written by the timer") << true << false << 10;
        QTest::newRow("saved by a step and flushed by another") << true << true << 20;
        QTest::newRow("saved outside any step, written by the timer") << false << false << 0;
    }
    void failedWriteIsReportedOnceAndItsChangeWrittenLater() {
        QFETCH(bool, savedInAStep);
        QFETCH(bool, flushedInAStep);
        QFETCH(int, reportedAt);
        TempSettings settingsFolder;
        ScriptedDialogs dialogs;
        SettingsStore store;
        ErrorReport report(dialogs, kLocation);
        const auto runAt = [&](bool inAStep, int line, const std::function<void()>& body) {
            if (inAStep)
                report.step(line, body);
            else
                body();
        };
        QVERIFY(settingsFolder.blockWrites());
        warnings().clear();
        const QtMessageHandler passOn = qInstallMessageHandler(recordWarning);
        const auto restoreHandler = qScopeGuard([passOn] { qInstallMessageHandler(passOn); });
        runAt(savedInAStep, 10, [&] { store.saveSetting(QStringLiteral("Check2"), "1"); });
        if (flushedInAStep)
            runAt(true, 20, [&] { store.flush(); });
        const QString failure = failureAt(settingsFolder, reportedAt);
        // A box names the step; the log has the description alone.
        const QStringList expected{reportedAt ? failure : failure.section(QStringLiteral(" in "), 0, 0)};
        QTRY_COMPARE(reported(dialogs) + warnings(), expected);
        QVERIFY(!QFileInfo(settingsFolder.fileName()).isFile());

        QVERIFY(settingsFolder.unblockWrites());
        report.step(30, [&] { store.saveSetting(QStringLiteral("Check4"), "1"); });
        QTRY_COMPARE(settingsFolder.readRaw(),
                     QStringLiteral("[Kestrelview]\nCheck2=1\nCheck4=1\n"));
        QCOMPARE(reported(dialogs) + warnings(), expected);
    }

    // Qt's own INI reader, which every earlier version of the program used, reads every value
    // as it was saved.
    void qtsReaderReadsEverySavedValue() {
        const QList<std::pair<QString, QString>> values{
            {"Videos", "/v/a.mp4;/v/b%3Bc.mp4;;/v/100%25.mp4"},
            {"Number Of Videos", "4"},
            {"equals", "a=b"},
            {"quotes", "say \"hi\" 'there'"},
            {"unicode", "/Fotos/Ärger/日本/😀.jpg"},
            {"percent", "50% off"},
            {"empty", ""},
            {"blanks", "  padded  "},
            {"backslash", "C:\\x41\\"},
            {"at", "@String(x)"},
        };
        TempSettings settingsFolder;
        settingsFolder.writeRaw(QStringLiteral("kept=yes\n[Other%20Part]\nkey=\"a;b\""));
        SettingsStore store;
        for (const auto& [key, value] : values)
            store.saveSetting(key, value);
        store.flush();
        QVERIFY(settingsFolder.readRaw().contains(QStringLiteral("\nNumber%20Of%20Videos=4\n")));

        QSettings qt(settingsFolder.fileName(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            QCOMPARE(qt.value(QStringLiteral("Kestrelview/") + key).toString(), value);
        QCOMPARE(qt.value(QStringLiteral("Kestrelview/kept")).toString(), QStringLiteral("yes"));
        QCOMPARE(qt.value(QStringLiteral("Other Part/key")).toString(), QStringLiteral("a;b"));
        QCOMPARE(qt.status(), QSettings::NoError);
    }

    // Another program's change to the file is kept when the store next writes, and stores on
    // one file see each other's saves before they are written.
    void storesShareOneFileAndKeepChangesMadeOnDisk() {
        TempSettings settingsFolder;
        settingsFolder.writeRaw(QStringLiteral("Check1=0"));
        SettingsStore store;
        store.saveSetting(QStringLiteral("Check2"), QStringLiteral("1"));
        QCOMPARE(SettingsStore().getSetting(QStringLiteral("Check2"), QString()),
                 QStringLiteral("1"));
        store.flush();
        settingsFolder.writeRaw(QStringLiteral("Check1=1\nCheck2=1\nHand=made"));
        store.saveSetting(QStringLiteral("Check4"), QStringLiteral("1"));
        store.flush();
        QCOMPARE(settingsFolder.readRaw(),
                 QStringLiteral("[Kestrelview]\nCheck1=1\nCheck2=1\nCheck4=1\nHand=made\n"));
    }
};

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
