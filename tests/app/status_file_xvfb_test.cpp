// The status file that tells a watcher outside the program what it does: read all the time
// while the real program idles, plays a show and ends it, it is always whole JSON, names the file
// the show's window plays, counts the items played and keeps the last warning; a kill -9 leaves
// it whole, and a normal end takes it away. A start that waits for its media says so.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>

namespace {

// Reads the status file again and again while the test waits, as a watcher would.
class StatusWatcher {
public:
    explicit StatusWatcher(QString path) : m_path(std::move(path)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { read(); });
        m_timer.start(5);
    }

    // The status last read whole; empty before the first.
    const QJsonObject& last() const { return m_last; }
    // The reads that found a file that was not whole JSON, in the words of the parser.
    const QStringList& brokenReads() const { return m_brokenReads; }
    // Every file that a window of the show was said to play.
    const QSet<QString>& currentsSeen() const { return m_currentsSeen; }

    bool exists() const { return QFile::exists(m_path); }

    void read() {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            m_brokenReads << error.errorString();
            return;
        }
        m_last = document.object();
        for (const QJsonValue window : m_last["windows"].toArray())
            m_currentsSeen << window["current"].toString();
    }

private:
    QString m_path;
    QTimer m_timer;
    QJsonObject m_last;
    QStringList m_brokenReads;
    QSet<QString> m_currentsSeen;
};

// The file the sizeable show's window names in its caption.
QString captionFile() {
    const std::optional<QString> window = waitForWindowNamed(QStringLiteral("^Now playing "));
    if (!window)
        return {};
    const std::optional<QStringList> name = xdotool({"getwindowname", *window});
    return name && !name->isEmpty() ? name->first().mid(QStringLiteral("Now playing ").size())
                                    : QString();
}

QString currentOf(const QJsonObject& status) {
    const QJsonArray windows = status["windows"].toArray();
    return windows.size() == 1 ? windows.first()["current"].toString() : QString();
}

} // namespace

class StatusFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheProgramFromIdleToEnded();
    void killLeavesAWholeFile();
    void saysWhileItWaitsForMedia();

private:
    // Three one-second clips and, between the first two, a file that is not there.
    QString listedFiles() const;
    QProcessEnvironment environment(const TempSettings& settings) const;
    QString statusPath() const { return m_runtime.path() + "/kestrelview/status.json"; }

    QProcess m_windowManager;
    QTemporaryDir m_media;
    QTemporaryDir m_runtime;
    QStringList m_clips;
};

void StatusFileTest::initTestCase() {
    QVERIFY(m_media.isValid() && m_runtime.isValid());
    QVERIFY(QFile::setPermissions(m_runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue}) {
        m_clips << generateMedia(m_media.path(), colour.name().mid(1) + ".mp4",
                                 {.seconds = 1.0, .colour = colour});
        QVERIFY(!m_clips.last().isEmpty());
    }
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void StatusFileTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

QString StatusFileTest::listedFiles() const {
    return QStringList{m_clips[0], m_media.path() + "/missing.mp4", m_clips[1], m_clips[2]}.join(
        ';');
}

QProcessEnvironment StatusFileTest::environment(const TempSettings& settings) const {
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    return environment;
}

void StatusFileTest::followsTheProgramFromIdleToEnded() {
    TempSettings settings;
    // One sizeable window, in list order, once.
    settings.writeRaw("Option1=False\nOption2=True\nOption3=False\nOption4=False\nOption5=True\n"
                      "Infinite Loop=0\nVideos=" +
                      listedFiles() + "\n");
    RunningProgram program(environment(settings));
    QVERIFY(program.start());
    StatusWatcher status(statusPath());
    QTRY_COMPARE_WITH_TIMEOUT(status.last()["state"].toString(), QStringLiteral("idle"), 30000);
    QCOMPARE(status.last()["pid"].toInteger(), program.process().processId());
    QCOMPARE(status.last()["version"].toString(), QStringLiteral("1.0"));
    QCOMPARE(status.last()["itemsPlayed"].toInteger(), 0);

    QVERIFY(program.clickStartSlideshow());
    QTRY_COMPARE_WITH_TIMEOUT(status.last()["state"].toString(), QStringLiteral("playing"), 30000);
    QCOMPARE(status.last()["mode"].toString(), QStringLiteral("sizeable"));
    // What the window says it plays and what the file says agree, at some moment of the show.
    QVERIFY(QTest::qWaitFor(
        [&] {
            status.read();
            const QString current = currentOf(status.last());
            return !current.isEmpty() && current == captionFile();
        },
        30000));
    QVERIFY(!status.last()["windows"].toArray().first()["itemStarted"].toString().isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(status.last()["state"].toString(), QStringLiteral("ended"), 60000);
    QCOMPARE(status.last()["itemsPlayed"].toInteger(), 3);
    QVERIFY2(status.last()["lastError"].toString().startsWith("Cannot play " + m_media.path() +
                                                              "/missing.mp4"),
             qPrintable(status.last()["lastError"].toString()));
    for (const QString& clip : std::as_const(m_clips))
        QVERIFY2(status.currentsSeen().contains(clip), qPrintable(clip));
    QVERIFY2(status.brokenReads().isEmpty(), qPrintable(status.brokenReads().join(", ")));

    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 30000));
    QVERIFY(!status.exists());
}

void StatusFileTest::killLeavesAWholeFile() {
    TempSettings settings;
    settings.writeRaw("Option1=True\nOption2=False\nOption3=False\nInfinite Loop=1\nVideos=" +
                      listedFiles() + "\n");
    RunningProgram program(environment(settings));
    QVERIFY(program.start({QStringLiteral("--start")}));
    StatusWatcher status(statusPath());
    QTRY_VERIFY_WITH_TIMEOUT(status.last()["itemsPlayed"].toInteger() >= 2, 60000);
    QCOMPARE(status.last()["mode"].toString(), QStringLiteral("fullscreen"));
    program.process().kill();
    QVERIFY(program.process().waitForFinished(30000));

    status.read();
    QVERIFY(status.exists());
    QVERIFY2(status.brokenReads().isEmpty(), qPrintable(status.brokenReads().join(", ")));
    QCOMPARE(status.last()["state"].toString(), QStringLiteral("playing"));
    QFile::remove(statusPath());
}

void StatusFileTest::saysWhileItWaitsForMedia() {
    QTemporaryDir share;
    QVERIFY(share.isValid());
    const QString folder = share.path() + "/mounted later";
    TempSettings settings;
    settings.writeRaw("Option1=True\nOption2=False\nOption3=False\nListview5=" + folder + "\n");
    RunningProgram program(environment(settings));
    QVERIFY(program.start({QStringLiteral("--start")}));
    StatusWatcher status(statusPath());
    QTRY_COMPARE_WITH_TIMEOUT(status.last()["state"].toString(), QStringLiteral("waiting for media"),
                              30000);

    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(m_clips[0], folder + "/arrived.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(status.last()["state"].toString(), QStringLiteral("playing"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(currentOf(status.last()), folder + "/arrived.mp4", 30000);
    program.process().terminate();
    QVERIFY(endsWithin(program.process(), 30000));
    QVERIFY2(status.brokenReads().isEmpty(), qPrintable(status.brokenReads().join(", ")));
}

QTEST_MAIN(StatusFileTest)
#include "status_file_xvfb_test.moc"
