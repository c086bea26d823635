// The program itself, with its settings on a disk that is full: an option clicked and the
// program closed leave the last settings file as it was, and the program says why.
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QtTest>

#include <cerrno>

namespace {

QByteArray bytesOf(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file list as long as a real one, some 11 KB.
QString longVideoList() {
    QStringList videos;
    for (int k = 0; k < 300; ++k)
        videos << QStringLiteral("/home/user/Videos/Holidays %1/clip%2.mp4").arg(k / 25).arg(k);
    return videos.join(u';');
}

// Whether something is drawn in that part of the window: it is no longer of one colour.
bool isDrawn(const QString& window, const QRect& part) {
    const QImage shown =
        QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), part.x(), part.y(), part.width(), part.height())
            .toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != shown.pixel(0, 0))
                return true;
    return false;
}

// Answers every "Application Error" box until the program ends: how many there were, or nothing
// when it did not end.
std::optional<int> answerBoxesUntilTheEnd(QProcess& program) {
    int boxes = 0;
    const bool ended = QTest::qWaitFor(
        [&] {
            if (program.state() == QProcess::NotRunning)
                return true;
            const QStringList shown =
                xdotool({"search", "--onlyvisible", "--name", "^Application Error$"})
                    .value_or(QStringList());
            if (!shown.isEmpty() && xdotool({"windowactivate", "--sync", shown.first()}) &&
                xdotool({"key", "Return"}))
                ++boxes;
            return false;
        },
        60000);
    if (!ended)
        return std::nullopt;
    return boxes;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void fullDiskKeepsTheLastFile_data();
    void fullDiskKeepsTheLastFile();

private:
    QProcess m_windowManager;
    // The same main window as the program's, for where its controls lie.
    MainWindowFixture m_layout;
};

void SettingsFileTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void SettingsFileTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void SettingsFileTest::fullDiskKeepsTheLastFile_data() {
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("closed by its close box") << true;
    QTest::newRow("ended by SIGTERM") << false;
}

void SettingsFileTest::fullDiskKeepsTheLastFile() {
    QFETCH(bool, byCloseBox);
    TempSettings settings;
    SettingsDisk disk(settings, 64 * 1024);
    if (!disk.failure().isEmpty())
        QSKIP(qPrintable("no disk of its own for the settings: " + disk.failure()));
    settings.writeRaw(QStringLiteral("Videos=\"%1\"").arg(longVideoList()));
    {
        // The program itself completes the file, so that nothing but the click changes it.
        RunningProgram firstRun(settings.programEnvironment());
        QVERIFY(firstRun.start());
        firstRun.process().terminate();
        QVERIFY2(endsWithin(firstRun.process(), 30000), "the first run did not end");
    }
    const QByteArray before = bytesOf(settings.fileName());
    QVERIFY(before.contains("\nSnapshot="));
    QVERIFY(disk.fill());

    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    const QString cannotWrite = QStringLiteral("Cannot write the settings file %1: %2")
                                    .arg(settings.fileName(), qt_error_string(ENOSPC));
    QCheckBox* const mute = m_layout.form->muteCheck;
    const QRect muteBox(mute->mapTo(mute->window(), QPoint(0, 0)), mute->size());
    QVERIFY2(QTest::qWaitFor([&] { return isDrawn(program.mainWindow(), muteBox); }, 60000),
             "\"Mute audio\" is not drawn");
    QVERIFY(
        xdotool({"mousemove", "--sync", "--window", program.mainWindow(),
                 QString::number(muteBox.center().x()), QString::number(muteBox.center().y())}));
    QVERIFY2(!program.errorOutput().contains(cannotWrite), "start-up already wrote");
    QVERIFY(xdotool({"click", "1"}));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return program.errorOutput().contains(cannotWrite) ||
                            bytesOf(settings.fileName()) != before;
                 },
                 30000),
             "the click was not written");

    std::optional<int> boxes;
    if (byCloseBox) {
        QVERIFY(xdotool({"windowactivate", "--sync", program.mainWindow()}));
        QVERIFY(xdotool({"key", "alt+F4"}));
        boxes = answerBoxesUntilTheEnd(program.process());
        QVERIFY2(boxes, "still running 60 s after being closed");
    } else {
        program.process().terminate();
        QVERIFY2(endsWithin(program.process(), 30000), "still running 30 s after SIGTERM");
    }
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(bytesOf(settings.fileName()), before);
    QCOMPARE(QDir(QFileInfo(settings.fileName()).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Ambertide.ini")});
    // The click's write has no report of its own; the close's has.
    const QString errorOutput = program.errorOutput();
    QVERIFY2(errorOutput.contains(cannotWrite), "the failed write of the click was not reported");
    if (byCloseBox)
        QVERIFY2(*boxes > 0, "closing reported no failure");
    else
        QVERIFY(errorOutput.contains(
            QStringLiteral("Application Error: %1 in Kestrelwing2021/08/31.Form1.Form_QueryUnload "
                           "at line 110")
                .arg(cannotWrite)));
}

QTEST_MAIN(SettingsFileTest)
#include "settings_file_xvfb_test.moc"
