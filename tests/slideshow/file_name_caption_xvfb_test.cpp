// The program itself, with "Show the file name" on, shows a picture's name in the lower left
// corner of the screen as the picture begins, and takes it away again while the picture stays;
// with the option off the corner stays the picture's own.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtTest>

namespace {

const QColor kPictureColour(40, 90, 160);

bool isLight(QRgb pixel) {
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 200;
}
bool isDark(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 60;
}

// The lower left part of the screen, where the caption goes.
QImage corner() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    return screen
        ->grabWindow(0, 40, area.height() * 3 / 4, area.width() / 2 - 40, area.height() / 4)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool centreShowsThePicture() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen->geometry().center();
    const QColor pixel =
        screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
    return std::abs(pixel.red() - kPictureColour.red()) < 40 &&
           std::abs(pixel.green() - kPictureColour.green()) < 40 &&
           std::abs(pixel.blue() - kPictureColour.blue()) < 40;
}

// Light pixels with a dark one close by: the strokes of an outlined text.
int outlinedTextPixels(const QImage& image) {
    const auto darkNear = [&image](int x, int y) {
        for (int d = 1; d <= 4; ++d)
            for (const QPoint p :
                 {QPoint(x - d, y), QPoint(x + d, y), QPoint(x, y - d), QPoint(x, y + d)})
                if (image.valid(p) && isDark(image.pixel(p)))
                    return true;
        return false;
    };
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isLight(image.pixel(x, y)) && darkNear(x, y))
                ++count;
    return count;
}

int lightPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isLight(image.pixel(x, y));
    return count;
}

} // namespace

class FileNameCaptionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_media.isValid());
        m_picture = generateMedia(m_media.path(), "caption.png",
                                  {.colour = kPictureColour, .size = {640, 360}});
        QVERIFY(!m_picture.isEmpty());
    }

    void captionComesAndGoesWithTheOption_data() {
        QTest::addColumn<bool>("showFileName");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void captionComesAndGoesWithTheOption() {
        QFETCH(bool, showFileName);
        TempSettings settings;
        // A fullscreen show of one picture that stays far longer than its caption.
        settings.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\n"
                                         "Option3=False\nOption4=False\nOption5=True\n"
                                         "Infinite%20Loop=0\nImageTime=120\nCheck1=0\nCheck4=0\n"
                                         "Show%20File%20Name=%2\n")
                              .arg(m_picture)
                              .arg(showFileName ? 1 : 0));
        RunningProgram program(settings.programEnvironment());
        QVERIFY(program.start());
        QVERIFY(program.clickStartSlideshow());
        QVERIFY2(QTest::qWaitFor(centreShowsThePicture, 60000), "the picture did not show");

        if (showFileName) {
            QVERIFY2(QTest::qWaitFor([] { return outlinedTextPixels(corner()) >= 100; }, 30000),
                     "no caption in the corner");
            QVERIFY2(QTest::qWaitFor([] { return lightPixels(corner()) == 0; }, 30000),
                     "the caption stayed");
            QVERIFY2(centreShowsThePicture(), "the picture went before its time");
        } else {
            // Longer than a caption would stay: the corner never shows one meanwhile.
            QDeadlineTimer watched(5000);
            while (!watched.hasExpired())
                QCOMPARE(lightPixels(corner()), 0);
        }
        program.process().terminate();
        QVERIFY(endsWithin(program.process(), 30000));
    }

private:
    QTemporaryDir m_media;
    QString m_picture;
};

QTEST_MAIN(FileNameCaptionTest)
#include "file_name_caption_xvfb_test.moc"
