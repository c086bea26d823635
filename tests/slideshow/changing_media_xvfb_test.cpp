// Media that come after the program or change while it plays, on the program binary as a screen
// runs it: `--start` waits for a listed folder that is not there yet; a running show picks up a
// clip copied in and goes on when a folder is taken away; three programs on one shared folder
// each see every change.
#include "GeneratedMedia.h"
#include "RunningProgram.h"
#include "TempSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int kGuardMs = 90000; // a hang guard: each change is seen within seconds

// The show's settings: a sizeable window, whose caption names the item, looping in list order
// over the folder `folder`.
QString showSettings(const QString& folder) {
    return QStringLiteral("Listview5=%1/\nOption1=False\nOption2=True\nOption3=False\n"
                          "Option4=False\nOption5=True\nInfinite%20Loop=1\nCheck2=1\n")
        .arg(folder);
}

// A short clip, made aside and moved into `folder` at once, as a copy that has ended appears.
bool arrive(const QString& aside, const QString& folder, const QString& name) {
    const QString made = generateMedia(aside, name, {.seconds = 2, .audio = false});
    return !made.isEmpty() && QDir().mkpath(folder) && QFile::rename(made, folder + '/' + name);
}

// One program of the screen, with its own settings and a runtime folder, as a session has.
struct Screen {
    TempSettings settings;
    QTemporaryDir runtime;
    std::unique_ptr<RunningProgram> program;

    bool start(const QString& folder) {
        settings.writeRaw(showSettings(folder));
        QProcessEnvironment environment = settings.programEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program = std::make_unique<RunningProgram>(environment);
        return program->start({"--start"});
    }

    // The file name in the caption of the program's show window; empty without one.
    QString playing() const {
        const std::optional<QStringList> names =
            xdotool({"search", "--all", "--onlyvisible", "--pid",
                     QString::number(program->process().processId()), "--name", "^Now playing ",
                     "getwindowname", "%@"});
        return names && !names->isEmpty() ? names->first().section('/', -1) : QString();
    }

    // Waits until the show has played each of `names`; what it played meanwhile, in order, one
    // entry per item seen. Nothing once the guard has passed.
    std::optional<QStringList> plays(const QStringList& names) const {
        QStringList seen;
        const bool all = QTest::qWaitFor(
            [&] {
                const QString now = playing();
                if (!now.isEmpty() && (seen.isEmpty() || seen.last() != now))
                    seen << now;
                return std::all_of(names.cbegin(), names.cend(),
                                   [&](const QString& name) { return seen.contains(name); });
            },
            kGuardMs);
        return all ? std::optional(seen) : std::nullopt;
    }

    // Waits until the program has said that its play list changed to `items` items.
    bool tells(int items) const {
        const QString line =
            QStringLiteral("The listed folders have changed: %1 to play")
                .arg(items == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(items));
        return QTest::qWaitFor([&] { return program->errorOutput().contains(line); }, kGuardMs);
    }
};

} // namespace

class ChangingMediaTest : public QObject {
    Q_OBJECT
private slots:
    void startWaitsForTheListedFolder();
    void wallStartWaitsForAnItemPerWindow();
    void runningShowFollowsItsFolder();
    void threeScreensOnOneFolderSeeEveryChange();
};

void ChangingMediaTest::startWaitsForTheListedFolder() {
    QTemporaryDir media;
    QTemporaryDir aside;
    QVERIFY(media.isValid() && aside.isValid());
    const QString share = media.path() + "/share";
    TempSettings settings;
    // The kiosk's own show: fullscreen, at random, looping.
    settings.writeRaw(QStringLiteral("Listview5=%1/\n").arg(share));
    QProcessEnvironment environment = settings.programEnvironment();
    QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningProgram program(environment);
    QVERIFY(program.start({"--start"}));

    const QString waiting = QStringLiteral("Nothing to play yet");
    QVERIFY2(QTest::qWaitFor([&] { return program.errorOutput().contains(waiting); }, kGuardMs),
             qPrintable(program.errorOutput()));
    // The share is mounted: the folder comes with two clips.
    const QString mounted = aside.path() + "/share";
    QVERIFY(QDir().mkpath(mounted));
    for (const char* name : {"one.mp4", "two.mp4"})
        QVERIFY(!generateMedia(mounted, name, {.seconds = 2, .audio = false}).isEmpty());
    QVERIFY(QFile::rename(mounted, share));

    QVERIFY(waitForWindowNamed(QStringLiteral("^Slideshow$"), kGuardMs));
    // No box waited for a click meanwhile: the main window is the program's only other window.
    const std::optional<QStringList> named =
        xdotool({"search", "--all", "--onlyvisible", "--pid",
                 QString::number(program.process().processId()), "--name", "^Kestrelview$"});
    QVERIFY(named && named->size() == 1);
    QCOMPARE(program.errorOutput().count(waiting), 1);
}

// A wall of three windows whose folder has one item so far waits for two more, with no box.
void ChangingMediaTest::wallStartWaitsForAnItemPerWindow() {
    QTemporaryDir media;
    QTemporaryDir aside;
    QVERIFY(media.isValid() && aside.isValid());
    const QString folder = media.path() + "/wall";
    QVERIFY(arrive(aside.path(), folder, "one.mp4"));
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Listview5=%1/\nOption1=False\nOption2=False\nOption3=True\n"
                                     "Number%20Of%20Videos=3\nInfinite%20Loop=1\nCheck2=1\n")
                          .arg(folder));
    QProcessEnvironment environment = settings.programEnvironment();
    QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    RunningProgram program(environment);
    QVERIFY(program.start({"--start"}));

    const QString waiting = QStringLiteral("Too few items to play yet: 1 of the 3");
    QVERIFY2(QTest::qWaitFor([&] { return program.errorOutput().contains(waiting); }, kGuardMs),
             qPrintable(program.errorOutput()));
    QVERIFY(arrive(aside.path(), folder + "/more", "two.mkv"));
    QVERIFY(arrive(aside.path(), folder + "/more", "three.avi"));
    QVERIFY2(waitForWindowsNamed(QStringLiteral("^Now playing "),
                                 [](const QStringList& shown) { return shown.size() == 3; },
                                 kGuardMs),
             qPrintable(program.errorOutput()));
    QVERIFY2(!program.errorOutput().contains(QStringLiteral("Total number of videos")),
             qPrintable(program.errorOutput()));
    QCOMPARE(program.errorOutput().count(waiting), 1);
}

void ChangingMediaTest::runningShowFollowsItsFolder() {
    QTemporaryDir media;
    QTemporaryDir aside;
    QVERIFY(media.isValid() && aside.isValid());
    const QString folder = media.path() + "/show";
    QVERIFY(arrive(aside.path(), folder + "/a", "one.mp4"));
    QVERIFY(arrive(aside.path(), folder + "/b", "two.mp4"));
    Screen screen;
    QVERIFY(screen.start(folder));
    QVERIFY(screen.plays({"one.mp4", "two.mp4"}));

    // A clip copied in plays within the pass.
    QVERIFY(arrive(aside.path(), folder + "/a", "three.mkv"));
    QVERIFY2(screen.plays({"three.mkv"}), qPrintable(screen.program->errorOutput()));

    // A sub-folder taken away mid-show: the show goes on with what is left.
    QVERIFY(QDir(folder + "/b").removeRecursively());
    QVERIFY(screen.tells(2));
    QVERIFY2(screen.plays({"one.mp4", "three.mkv"}), qPrintable(screen.program->errorOutput()));
}

void ChangingMediaTest::threeScreensOnOneFolderSeeEveryChange() {
    QTemporaryDir media;
    QTemporaryDir aside;
    QVERIFY(media.isValid() && aside.isValid());
    const QString shared = media.path() + "/shared";
    QVERIFY(arrive(aside.path(), shared + "/a", "one.mp4"));
    QVERIFY(arrive(aside.path(), shared + "/b", "two.mp4"));
    Screen screens[3];
    for (Screen& screen : screens)
        QVERIFY(screen.start(shared));
    for (const Screen& screen : screens)
        QVERIFY(screen.plays({"one.mp4", "two.mp4"}));

    // A file added.
    QVERIFY(arrive(aside.path(), shared + "/a", "new.mkv"));
    for (const Screen& screen : screens)
        QVERIFY2(screen.tells(3) && screen.plays({"new.mkv"}),
                 qPrintable(screen.program->errorOutput()));

    // A file removed: after the change, each screen plays what is left, without it.
    QVERIFY(QFile::remove(shared + "/a/one.mp4"));
    for (const Screen& screen : screens) {
        QVERIFY(screen.tells(2));
        const std::optional<QStringList> seen = screen.plays({"new.mkv", "two.mp4"});
        QVERIFY(seen);
        // What was on screen as the change came may still have been the removed one.
        QVERIFY2(!seen->mid(1).contains("one.mp4"), qPrintable(seen->join(' ')));
    }

    // A whole folder taken away, and brought back.
    QVERIFY(QFile::rename(shared + "/b", aside.path() + "/b"));
    for (const Screen& screen : screens)
        QVERIFY(screen.tells(1));
    QVERIFY(QFile::rename(aside.path() + "/b", shared + "/b"));
    for (const Screen& screen : screens)
        QVERIFY2(screen.plays({"two.mp4", "new.mkv"}), qPrintable(screen.program->errorOutput()));

    for (Screen& screen : screens) {
        QCOMPARE(screen.program->process().state(), QProcess::Running);
        screen.program->process().terminate();
        QVERIFY(endsWithin(screen.program->process(), 30000));
    }
}

QTEST_MAIN(ChangingMediaTest)
#include "changing_media_xvfb_test.moc"
