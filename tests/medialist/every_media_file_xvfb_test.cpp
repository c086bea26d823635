// The program itself, under openbox: with "Play every file in listed folders" ticked in the
// settings file, a show in order over a listed folder plays its photos and the clip types that
// only that option brings, besides the one clip of a folder video type.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"
#include "WindowManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// The program's status file as last written; empty while there is none.
QJsonObject readStatus(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

} // namespace

class EveryMediaFileProgramTest : public QObject {
    Q_OBJECT
private slots:
    void showPlaysEveryFileOfTheListedFolder();
};

void EveryMediaFileProgramTest::showPlaysEveryFileOfTheListedFolder() {
    QTemporaryDir media;
    QTemporaryDir runtime;
    QVERIFY(media.isValid() && runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString folder = media.path() + "/Trip";
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"a.mp4", "b.png", "c.webm", "d.jpg"})
        QVERIFY(!generateMedia(folder, name, {.seconds = 1.0, .audio = false}).isEmpty());

    WindowManager windowManager;
    QVERIFY(windowManager.started());
    QVERIFY(QTest::qWaitFor([] { return WindowManager::manages(); }, 20000));
    TempSettings settings;
    // One sizeable window, in list order, once; a picture shows for one second.
    settings.writeRaw(QStringLiteral("Listview5=%1/\nOption1=False\nOption2=True\nOption3=False\n"
                                     "Option4=False\nOption5=True\nInfinite%20Loop=0\n"
                                     "ImageTime=1\nPlay%20Every%20File=1\n")
                          .arg(folder));
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningProgram program(environment);
    QVERIFY(program.start());
    QVERIFY(program.clickStartSlideshow());
    const QString statusPath = runtime.path() + "/kestrelview/status.json";
    QTRY_COMPARE_WITH_TIMEOUT(readStatus(statusPath)["state"].toString(), QStringLiteral("ended"),
                              90000);
    QCOMPARE(readStatus(statusPath)["itemsPlayed"].toInteger(), 4);
    QVERIFY2(readStatus(statusPath)["lastError"].toString().isEmpty(),
             qPrintable(readStatus(statusPath)["lastError"].toString()));
}

QTEST_MAIN(EveryMediaFileProgramTest)
#include "every_media_file_xvfb_test.moc"
