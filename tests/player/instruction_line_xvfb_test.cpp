// The program itself under a window manager: the instruction line above a playing show reads
// under a light and a dark colour scheme, in the fullscreen and in the sizeable window. What
// the window shows is read back from the screen.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "ScreenContrast.h"
#include "TempSettings.h"
#include "WindowManager.h"
#include "platform/Twips.h"

#include <QScreen>
#include <QtTest>

// Starts the real program once per data row, with the row's play mode and colour scheme, grabs the
// player window from the screen and measures the contrast of the top strip where the instruction
// line sits.
class InstructionLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsUnderTheScheme_data();
    void readsUnderTheScheme();

private:
    QTemporaryDir m_media;
    QString m_clip;
    // Held by the test object, so one window manager runs for all four rows; initTestCase waits
    // until it manages windows.
    WindowManager m_windowManager;
};

void InstructionLineTest::initTestCase() {
    QVERIFY(m_media.isValid());
    // Without sound, and long enough that the clip is still playing when the window is grabbed.
    m_clip =
        generateMedia(m_media.path(), QStringLiteral("clip.mp4"), {.seconds = 60, .audio = false});
    QVERIFY(!m_clip.isEmpty());
    QVERIFY(m_windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
}

void InstructionLineTest::readsUnderTheScheme_data() {
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QString>("window");
    // Option1 and Option2 choose the mode; the window column is the pattern for the player's
    // caption, "Slideshow" alone for the fullscreen window and a "Now playing " prefix for the
    // sizeable one.
    const QString fullscreen = QStringLiteral("Option1=True\nOption2=False\n");
    const QString sizeable = QStringLiteral("Option1=False\nOption2=True\n");
    QTest::newRow("fullscreen, light") << ColourScheme::Light << fullscreen << "^Slideshow$";
    QTest::newRow("fullscreen, dark") << ColourScheme::Dark << fullscreen << "^Slideshow$";
    QTest::newRow("sizeable, light") << ColourScheme::Light << sizeable << "^Now playing ";
    QTest::newRow("sizeable, dark") << ColourScheme::Dark << sizeable << "^Now playing ";
}

void InstructionLineTest::readsUnderTheScheme() {
    QFETCH(ColourScheme, scheme);
    QFETCH(QString, modes);
    QFETCH(QString, window);
    // Each row gets its own settings and its own program, so a scheme or mode never carries over
    // into the next row.
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\n").arg(m_clip) + modes);
    RunningProgram program(colourSchemeEnvironment(settings, scheme));
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    const std::optional<QString> player = waitForWindowNamed(window);
    QVERIFY(player);

    // Once the clip's red plays below the line, the whole window has been painted.
    QImage shown;
    const bool playing = QTest::qWaitFor(
        [&] {
            shown = QGuiApplication::primaryScreen()
                        ->grabWindow(player->toULongLong())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
            // A grab that comes back empty, as before the window can be read, counts as not yet
            // painted.
            if (shown.isNull())
                return false;
            const QRgb middle = shown.pixel(shown.rect().center());
            return qRed(middle) > 200 && qGreen(middle) < 60 && qBlue(middle) < 60;
        },
        30000);
    QVERIFY2(playing, "the clip does not play");
    // The strip is 6315 by 225 twips from the window's top left corner, converted to pixels by
    // twips::rect; the red picture below it lies outside the strip.
    const double ratio = textContrast(shown.copy(twips::rect(0, 0, 6315, 225)));
    // The message carries the measured ratio, so a failure shows how far short it fell of 4.5.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("the line's contrast is %1").arg(ratio)));
}

QTEST_MAIN(InstructionLineTest)
#include "instruction_line_xvfb_test.moc"
