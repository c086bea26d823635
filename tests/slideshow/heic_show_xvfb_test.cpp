// The program itself shows a phone's HEIC photos: a photo stored on its side stands upright on
// the screen, and a file that only claims to be a photo is logged and passed over like any item
// that cannot be played.
#include "GeneratedHeif.h"
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {

bool looksLike(const QColor& actual, const QColor& expected) {
    return std::abs(actual.red() - expected.red()) < 40 &&
           std::abs(actual.green() - expected.green()) < 40 &&
           std::abs(actual.blue() - expected.blue()) < 40;
}

QColor screenPixel(QPoint at) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

} // namespace

class HeicShowTest : public QObject {
    Q_OBJECT
private slots:
    void showsPhotosUprightAndPassesOverBadOnes();
};

void HeicShowTest::showsPhotosUprightAndPassesOverBadOnes() {
    // A desktop session has a runtime folder; without one Qt says so on stderr.
    QTemporaryDir media, cache, runtime;
    QVERIFY(media.isValid() && cache.isValid() && runtime.isValid());
    QFile note(media.path() + "/note.heic");
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("This is a note, not a photo.\n");
    note.close();
    const QString turned = media.path() + "/IMG_0001.HEIC";
    QVERIFY(writeTurnedHeic(turned, {480, 640}, Qt::red, Qt::blue));
    TempSettings settings;
    // Fullscreen, in order, looping: the photo comes back however slowly the screen is read.
    settings.writeRaw(QStringLiteral("Videos=\"%1;%2\"\nOption1=True\nOption2=False\n"
                                     "Option3=False\nOption4=False\nOption5=True\n"
                                     "Infinite%20Loop=1\nImageTime=600\nCheck1=0\nCheck4=0\n")
                          .arg(note.fileName(), turned));
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningProgram program(environment);
    QVERIFY(program.start({"--start"}));

    // Upright on the screen, the red half above the blue; as stored, red would be on the left.
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    const QPoint upperRight = centre + QPoint(120, -250), lowerLeft = centre + QPoint(-120, 250);
    const bool upright = QTest::qWaitFor(
        [&] {
            return looksLike(screenPixel(upperRight), Qt::red) &&
                   looksLike(screenPixel(lowerLeft), Qt::blue);
        },
        60000);
    const QString seen = screenPixel(upperRight).name() + ' ' + screenPixel(lowerLeft).name();
    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 60000));
    QVERIFY2(upright, qPrintable(seen));
    // The bad file was logged under its own name, once a pass, and nothing else.
    const QString output = program.errorOutput();
    const QRegularExpression onlyLine(
        "^(" + QRegularExpression::escape("Cannot play " + note.fileName() + ": ") + ".+\n)+$");
    QVERIFY2(onlyLine.match(output).hasMatch(), qPrintable(output));
}

QTEST_MAIN(HeicShowTest)
#include "heic_show_xvfb_test.moc"
