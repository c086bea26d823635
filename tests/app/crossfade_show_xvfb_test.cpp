// The program itself plays a fullscreen show of a red clip and then a blue one, the screen read
// back as it goes from one to the other: with "Crossfade between items" ticked it passes
// through a blend of the two, without it it cuts.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "ScreenBlend.h"
#include "TempSettings.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

class CrossfadeShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void switchBetweenClips_data();
    void switchBetweenClips();

private:
    QTemporaryDir m_media;
    QStringList m_files;
};

void CrossfadeShowTest::initTestCase() {
    QVERIFY(m_media.isValid());
    // Long enough for the blue clip to be made ready while the red one plays.
    m_files << generateMedia(m_media.path(), "red.mp4", {.seconds = 4});
    m_files << generateMedia(m_media.path(), "blue.mkv", {.seconds = 8, .colour = Qt::blue});
    QVERIFY(!m_files.contains(QString()));
}

void CrossfadeShowTest::switchBetweenClips_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("blends");
    QTest::newRow("crossfade") << "Crossfade=1\nCrossfade%20Seconds=2\n" << true;
    QTest::newRow("cut") << "Crossfade=0\nCrossfade%20Seconds=2\n" << false;
}

void CrossfadeShowTest::switchBetweenClips() {
    QFETCH(QString, option);
    QFETCH(bool, blends);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\nOption3=False\n"
                                     "Option4=False\nOption5=True\nInfinite%20Loop=0\n"
                                     "Check1=0\nCheck4=0\n")
                          .arg(m_files.join(';')) +
                      option);
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint middle = screen->geometry().center();
    const auto shown = [&] {
        return screen->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    const ColourChange start = WatchColourChange(shown, Qt::black, Qt::red, 60000);
    QVERIFY2(start.arrived, qPrintable(start.last.name()));
    const ColourChange change = WatchColourChange(shown, Qt::red, Qt::blue, 60000);
    QVERIFY2(change.arrived, qPrintable(change.last.name()));
    QCOMPARE(change.blended, blends);
}

QTEST_MAIN(CrossfadeShowTest)
#include "crossfade_show_xvfb_test.moc"
