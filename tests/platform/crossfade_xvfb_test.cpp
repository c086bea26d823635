// MpvPlayer switching to an item made ready ahead, read back from a real (virtual) display:
// with a crossfade the screen passes through a blend of the two items' colours, without one
// it goes straight from one to the other.
#include "GeneratedMedia.h"
#include "PicturePixels.h"
#include "ScreenBlend.h"
#include "playback/MpvPlayer.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <clocale>

class CrossfadeXvfbTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void switchToPreparedItem_data();
    void switchToPreparedItem();

private:
    QString media(const QString& name) const { return m_dir.path() + '/' + name; }
    QTemporaryDir m_dir;
};

void CrossfadeXvfbTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    // Long enough to play on through every wait of the test, however slow the machine.
    QVERIFY(!generateMedia(m_dir.path(), "red.mp4", {.seconds = 120}).isEmpty());
    QVERIFY(!generateMedia(m_dir.path(), "blue.mkv", {.seconds = 120, .colour = Qt::blue})
                 .isEmpty());
    QVERIFY(!generateMedia(m_dir.path(), "blue.png", {.colour = Qt::blue}).isEmpty());
}

void CrossfadeXvfbTest::switchToPreparedItem_data() {
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("crossfadeMilliseconds");
    QTest::addColumn<bool>("blends");
    QTest::newRow("clip, crossfade") << "blue.mkv" << 2000 << true;
    QTest::newRow("picture, crossfade") << "blue.png" << 2000 << true;
    QTest::newRow("clip, cut") << "blue.mkv" << 0 << false;
    QTest::newRow("picture, cut") << "blue.png" << 0 << false;
}

void CrossfadeXvfbTest::switchToPreparedItem() {
    QFETCH(QString, next);
    QFETCH(int, crossfadeMilliseconds);
    QFETCH(bool, blends);

    QPointer<QWidget> window = new QWidget;
    window->resize(320, 240);
    auto* player = new MpvPlayer(window);
    player->setGeometry(window->rect());
    player->setUiMode(QStringLiteral("none"));
    player->setCrossfade(std::chrono::milliseconds(crossfadeMilliseconds));
    window->show();
    const QPoint centre(160, 120);

    player->setURL(media("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), int(PlayStatePlaying), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(LooksLike(ShownInPicture(*player, centre), Qt::red), 5000);
    player->prepare(media(next));
    QTRY_VERIFY_WITH_TIMEOUT(player->preparedIsReady(), 10000);

    player->setURL(media(next));
    const ColourChange change = WatchColourChange(
        [&] { return ShownInPicture(*player, centre); }, Qt::red, Qt::blue, 20000);
    QVERIFY2(change.arrived, qPrintable(change.last.name()));
    QCOMPARE(change.blended, blends);
    QCOMPARE(player->playState(), int(PlayStatePlaying));
    delete window;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    CrossfadeXvfbTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "crossfade_xvfb_test.moc"
