// The crossfade's length as read from the settings file, as it would be hand-edited.
#include "TempSettings.h"
#include "platform/CrossfadeSetting.h"
#include "platform/SettingsStore.h"

#include <QtTest>

class CrossfadeSettingTest : public QObject {
    Q_OBJECT
private slots:
    // Crossfade switches the fade on, and Crossfade%20Seconds, with its blank escaped as in the
    // file, gives its length. The length counts only while the fade is on, falls back to 1000 ms
    // when missing or unreadable, and is held between 500 and 2000 ms.
    void lengthFromTheFile_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("absent") << "" << 0;
        QTest::newRow("off with a length") << "Crossfade=0\nCrossfade%20Seconds=1.5" << 0;
        QTest::newRow("on without a length") << "Crossfade=1" << 1000;
        QTest::newRow("on with a length") << "Crossfade=1\nCrossfade%20Seconds=1.5" << 1500;
        QTest::newRow("too long") << "Crossfade=1\nCrossfade%20Seconds=5" << 2000;
        QTest::newRow("too short") << "Crossfade=1\nCrossfade%20Seconds=0.1" << 500;
        QTest::newRow("not a number") << "Crossfade=1\nCrossfade%20Seconds=slow" << 1000;
    }
    void lengthFromTheFile() {
        QFETCH(QString, lines);
        QFETCH(int, milliseconds);
        // The raw lines are written before the store is made from the folder.
        TempSettings settingsFolder;
        settingsFolder.writeRaw(lines);
        SettingsStore store;
        QCOMPARE(CrossfadeLength(store).count(), milliseconds);
    }
};

QTEST_GUILESS_MAIN(CrossfadeSettingTest)
#include "crossfade_setting_test.moc"
