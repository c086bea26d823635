#include "TempSettings.h"
#include "platform/Failure.h"
#include "platform/SettingsStore.h"

#include <QtTest>

namespace {

// The failure's description, or the empty text when the save went through.
QString saveFailure(SettingsStore& store, const QString& key, const QString& value) {
    try {
        store.saveSetting(key, value);
    } catch (const Failure& failure) {
        return failure.description();
    }
    return QString();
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

        QCOMPARE(saveFailure(store, QStringLiteral("Check1"), QStringLiteral("1")), QString());
        QCOMPARE(store.fileName(), settingsFolder.fileName());
        QCOMPARE(settingsFolder.readRaw(),
                 QStringLiteral("[Kestrelview]\nCheck1=1\nVideos=\"/a/x.mp4;/a/y.mp4\"\n"));
    }

    void onlyASaveThatCannotBeWrittenFails() {
        TempSettings settingsFolder;
        SettingsStore store;
        QCOMPARE(saveFailure(store, QStringLiteral("Check1"), QStringLiteral("1")), QString());

        QVERIFY(settingsFolder.blockWrites());
        QCOMPARE(saveFailure(store, QStringLiteral("Check2"), QStringLiteral("1")),
                 QStringLiteral("Cannot write the settings file ") + settingsFolder.fileName());

        // Once the disk takes writes again, so does the store, and the failed value comes too.
        QVERIFY(settingsFolder.unblockWrites());
        QCOMPARE(saveFailure(store, QStringLiteral("Check4"), QStringLiteral("1")), QString());
        QCOMPARE(settingsFolder.readRaw(), QStringLiteral("[Kestrelview]\nCheck2=1\nCheck4=1\n"));
    }
};

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
