// Hardware decoding is asked for only on a machine with a device that may decode.
#include "playback/DecodingDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DecodingDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void foundByItsDeviceNode_data();
    void foundByItsDeviceNode();
};

void DecodingDeviceTest::foundByItsDeviceNode_data() {
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<bool>("exists");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("a display card only") << QStringList{"dri/card0"} << false;
    QTest::newRow("a render node") << QStringList{"dri/card0", "dri/renderD128"} << true;
    QTest::newRow("NVIDIA's device") << QStringList{"nvidiactl", "nvidia0"} << true;
}

void DecodingDeviceTest::foundByItsDeviceNode() {
    QFETCH(QStringList, nodes);
    QFETCH(bool, exists);
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    // dri is made in every row, even with no nodes, so only the files decide the result.
    QVERIFY(QDir(devices.path()).mkdir("dri"));
    for (const QString& node : nodes) {
        QFile file(devices.path() + '/' + node);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The temporary folder is passed as the root to look under.
    QCOMPARE(DecodingDeviceExists(devices.path()), exists);
}

QTEST_MAIN(DecodingDeviceTest)
#include "decoding_device_test.moc"
