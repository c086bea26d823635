// Measures what the settings file costs the user, with a 100k-entry file list against an empty
// one, side by side and alternating in one run:
// - an option change: the GUI thread's time for one character typed into the picture-time box
//   of a shown main window, until the event loop is idle again, plus the GUI thread's busy time
//   until the change is on disk (the delayed write runs later on the same event loop);
// - start-up: from starting the real program until its main window is visible on the screen,
//   and until the lists are loaded and the window answers (a click on a list command is acted
//   on).
// Runs on a virtual display of its own; windows are found with xdotool.
#include "MainWindowFixture.h"
#include "ScreenBench.h"
#include "medialist/ListCodec.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEntries = 100000;
constexpr int kOptionRuns = 15;
constexpr int kStartRuns = 7;
// Larger than any message box of the program: tells the main window from one.
constexpr int kMainWindowMinHeight = 300;
// After the file changed, the event loop still runs this long: the end of a write on another
// thread comes back to the GUI thread.
constexpr double kSettleMs = 50;
constexpr int kLookIntervalMs = 5;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
}

QString fileList(int entries) {
    QStringList rows;
    for (int i = 0; i < entries; ++i)
        rows << QStringLiteral("/home/viewer/Videos/Holiday %1/clip %2.mp4").arg(i / 100).arg(i);
    return listcodec::join(rows);
}

// The options of a program that ran before, so that start-up restores without changes.
QString settingsLines(int entries) {
    return QStringLiteral("Snapshot=x\nCheck1=0\nCheck2=0\nCheck4=0\nImageTime=5\n"
                          "Infinite%20Loop=1\nNumber%20Of%20Videos=4\nOption1=True\n"
                          "Option2=False\nOption3=False\nOption4=True\nOption5=False\n"
                          "Password%20Mouse%20Move=0\nSlideshow%20Interval=10\nListview5=\n"
                          "Videos=\"") +
           fileList(entries) + u'"';
}

// A shown main window over a settings file with `entries` files in its list.
struct OptionPanel {
    explicit OptionPanel(int entries) {
        fixture.settingsFolder.writeRaw(settingsLines(entries));
        MainWindow& form = fixture.load();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            fail("the main window did not show");
        fixture.settings().flush();
        QCoreApplication::processEvents();
    }

    // The GUI thread's busy milliseconds for one typed character: handling the key, and then
    // whatever the event loop runs until the change is on disk and a little after (the delayed
    // write, and the end of a write on another thread).
    std::pair<double, double> typeOneCharacter() {
        QLineEdit* box = fixture.form->pictureTimeEdit;
        box->selectAll();
        typed = typed == u'1' ? u'2' : u'1';
        const QString file = fixture.settingsFolder.fileName();
        const QDateTime before = QFileInfo(file).lastModified();
        const double start = monotonicMs();
        QTest::keyClick(box, typed.toLatin1());
        QCoreApplication::processEvents();
        const double keystroke = monotonicMs() - start;

        double blocked = 0;
        double blockedSince = 0;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        const QMetaObject::Connection sleeping = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { blockedSince = monotonicMs(); });
        const QMetaObject::Connection waking = QObject::connect(
            dispatcher, &QAbstractEventDispatcher::awake, [&] {
                if (blockedSince > 0)
                    blocked += monotonicMs() - blockedSince;
                blockedSince = 0;
            });
        QEventLoop loop;
        QTimer look;
        double written = 0;
        QObject::connect(&look, &QTimer::timeout, [&] {
            const double now = monotonicMs();
            if (written == 0 && QFileInfo(file).lastModified() != before)
                written = now;
            if ((written > 0 && now > written + kSettleMs) || now > start + 20000)
                loop.quit();
        });
        const double looking = monotonicMs();
        look.start(kLookIntervalMs);
        loop.exec();
        QObject::disconnect(sleeping);
        QObject::disconnect(waking);
        if (written == 0)
            fail("the change was not written");
        return {keystroke, monotonicMs() - looking - blocked};
    }

    MainWindowFixture fixture;
    QChar typed = u'5';
};

struct StartTimes {
    double window = 0; // until the main window is visible
    double loaded = 0; // until the lists are restored and the window acts on a click
};

// From starting the program until its main window is visible, and until a click on "Add Video
// File(s)" made as soon as it shows is acted on: the list commands wait for the restored lists
// and the rebuilt play list, so the command's dialog tells that both are done.
StartTimes startUp(const QString& program, const TempSettings& settings, int entries,
                   QPoint addFilesButton) {
    settings.writeRaw(settingsLines(entries));
    const double started = monotonicMs();
    ChildProcess running({program}, {QStringLiteral("XDG_CONFIG_HOME=") + settings.folder()});
    StartTimes times;
    while (monotonicMs() - started < 60000) {
        if (times.window > 0 && !windowsNamed(QStringLiteral("^Add File")).isEmpty()) {
            times.loaded = monotonicMs() - started;
            return times;
        }
        const QStringList found =
            xdotool({"search", "--onlyvisible", "--name", "^Kestrelview$", "getwindowgeometry",
                     "--shell", "%@"})
                .value_or(QStringList());
        const double now = monotonicMs();
        QString window;
        for (const QString& line : found) {
            if (line.startsWith(QLatin1String("WINDOW=")))
                window = line.mid(7);
            if (!line.startsWith(QLatin1String("HEIGHT=")))
                continue;
            if (line.mid(7).toInt() < kMainWindowMinHeight) {
                // A box (a list past the play list's limit) waits for the user, who answers it.
                // The key goes to the box itself, never to the main window, where it would
                // start the show.
                if (xdotool({"windowfocus", "--sync", window}))
                    xdotool({"key", "Return"});
            } else {
                if (times.window == 0)
                    times.window = now - started;
                // Clicked on every look: a window just mapped may miss the first click, and
                // clicks waiting for the lists run once, as the dialog is modal.
                xdotool({"mousemove", "--window", window, QString::number(addFilesButton.x()),
                         QString::number(addFilesButton.y()), "click", "1"});
            }
        }
    }
    fail("the main window did not show, or did not act on the click");
}

} // namespace

int main(int argc, char** argv) {
    startBench(argc, argv);
    QApplication app(argc, argv);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrelview");

    QPoint addFilesButton;
    {
        MainWindowFixture layout;
        MainWindow& form = layout.load();
        addFilesButton =
            form.addFilesButton->mapTo(&form, form.addFilesButton->rect().center());
    }
    // Each pair alternates which side goes first: the 100k list in even rounds, the empty one in
    // odd rounds, so that a change of load does not hit one side only.
    const auto inTurn = [](int run) { return run % 2 == 0 ? std::array{1, 0} : std::array{0, 1}; };
    std::vector<double> keystroke[2], write[2], change[2], start[2], loaded[2];
    {
        OptionPanel empty(0);
        OptionPanel full(kEntries);
        OptionPanel* panels[2] = {&empty, &full};
        for (int run = 0; run < kOptionRuns; ++run) {
            for (const int size : inTurn(run)) {
                const auto [typing, writing] = panels[size]->typeOneCharacter();
                keystroke[size].push_back(typing);
                write[size].push_back(writing);
                change[size].push_back(typing + writing);
            }
        }
    }
    {
        const TempSettings settings[2];
        for (int run = 0; run < kStartRuns; ++run) {
            for (const int size : inTurn(run)) {
                const StartTimes times =
                    startUp(program, settings[size], size ? kEntries : 0, addFilesButton);
                start[size].push_back(times.window);
                loaded[size].push_back(times.loaded);
            }
        }
    }
    const char* names[2] = {"empty list", "100k list"};
    for (int size = 0; size < 2; ++size) {
        std::printf("settings: option change, %s: %.2f ms (keystroke %.2f ms, then until written %.2f ms), "
                    "median of %d\n",
                    names[size], median(change[size]), median(keystroke[size]),
                    median(write[size]), kOptionRuns);
    }
    for (int size = 0; size < 2; ++size)
        std::printf("settings: start-up to the window, %s: %.1f ms; until the lists are loaded "
                    "and the window answers: %.1f ms, median of %d\n",
                    names[size], median(start[size]), median(loaded[size]), kStartRuns);
    std::printf("settings: start-up 100k/empty = %.2f\n", median(start[1]) / median(start[0]));
    std::printf("settings: option change 100k/empty = %.2f\n",
                median(change[1]) / median(change[0]));
    std::printf("settings: loaded 100k/empty = %.2f\n", median(loaded[1]) / median(loaded[0]));
    return 0;
}
