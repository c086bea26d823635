// The program itself plays a fullscreen show of clips and pictures in order, and the screen is
// read back many times a second while it plays: from one item to the next it shows the last
// frame of the one until the first frame of the other, never black or anything else; and it
// opens the sound output no more often than mpv does for the same list.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace {

struct Item {
    QString fileName;
    QColor colour;
};

const Item kItems[] = {
    {"1.mp4", Qt::red},  {"2.mkv", Qt::green},        {"3.png", Qt::magenta},
    {"4.mp4", Qt::blue}, {"5.png", Qt::cyan},         {"6.png", QColor(255, 128, 0)},
    {"7.webm", Qt::yellow},
};

// The item whose colour the pixel shows, or -1 for anything else.
int itemShown(const QColor& pixel) {
    for (int i = 0; i < int(std::size(kItems)); ++i) {
        const QColor& c = kItems[i].colour;
        if (std::abs(pixel.red() - c.red()) < 40 && std::abs(pixel.green() - c.green()) < 40 &&
            std::abs(pixel.blue() - c.blue()) < 40)
            return i;
    }
    return -1;
}

} // namespace

class ItemSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsNoGapBetweenItems();

private:
    QTemporaryDir m_media;
    QStringList m_files;
};

void ItemSwitchTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (const Item& item : kItems) {
        m_files << generateMedia(m_media.path(), item.fileName,
                                 {.seconds = 1.5, .colour = item.colour, .size = {640, 360}});
        QVERIFY(!m_files.last().isEmpty());
    }
}

void ItemSwitchTest::showsNoGapBetweenItems() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\nOption3=False\n"
                                     "Option4=False\nOption5=True\nInfinite%20Loop=0\n"
                                     "ImageTime=1\nCheck1=0\nCheck4=0\n")
                          .arg(m_files.join(';')));
    RunningProgram program(QProcessEnvironment::systemEnvironment());
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());

    // What the middle of the screen shows, sample after sample, from the first frame of the
    // first item until the last item has gone.
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint middle = screen->geometry().center();
    const int last = int(std::size(kItems)) - 1;
    QList<int> shown;
    QStringList seen;
    QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        const QColor pixel =
            screen->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixelColor(0, 0);
        const int item = itemShown(pixel);
        if (shown.isEmpty() && item != 0)
            continue; // the main window, or the player window before its first frame
        if (!shown.isEmpty() && shown.last() == last && item != last)
            break;
        if (shown.isEmpty() || shown.last() != item) {
            shown << item;
            seen << (item < 0 ? pixel.name() : QString::number(item));
        }
        QThread::msleep(2);
    }
    // The sound output stays open from one clip to the next, as mpv keeps it for the same list:
    // without a sound server, every opening logs the sound library's failures once more.
    const auto openings = [](const QString& log) { return log.count("Unknown PCM default"); };
    QProcess mpv;
    mpv.setProcessChannelMode(QProcess::SeparateChannels);
    mpv.start(QStringLiteral("mpv"), QStringList{"--no-config", "--vo=null", "--really-quiet",
                                                 "--ao=pipewire,pulse,alsa,null",
                                                 "--image-display-duration=1"}
                                         << m_files);
    QVERIFY(mpv.waitForFinished(60000));
    const qsizetype byMpv = openings(QString::fromLocal8Bit(mpv.readAllStandardError()));
    const qsizetype byProgram = openings(program.errorOutput());
    QVERIFY2(byProgram <= byMpv, qPrintable(QStringLiteral("%1 against mpv's %2")
                                                .arg(byProgram)
                                                .arg(byMpv)));

    QList<int> expected;
    for (int i = 0; i <= last; ++i)
        expected << i;
    // Each item straight after the one before; another colour shows its name.
    QVERIFY2(shown == expected, qPrintable(seen.join(' ')));
}

QTEST_MAIN(ItemSwitchTest)
#include "item_switch_xvfb_test.moc"
