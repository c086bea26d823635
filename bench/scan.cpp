// Measures the play-list rebuild over a large folder tree against `find TREE -type f` on the
// same warm tree, the longest time the window waits for its events during a rebuild, and a
// rebuild from a full file list.
#include "RecordingScreenSaver.h"
#include "ScriptedDialogs.h"
#include "TempSettings.h"
#include "platform/AppServices.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFolders = 2000;
constexpr int kFiles = 60000;
constexpr int kRuns = 7;
// The six level sizes add up to kFolders (8+30+120+360+620+862 = 2000); each folder hangs under a
// random folder of the level above, so depth and fan-out vary.
constexpr std::array kLevelSizes{8, 30, 120, 360, 620, 862}; // 2000 folders over 6 levels

struct Tree {
    QTemporaryDir dir;
    int files = 0;
};

// Mixes video extensions with non-video ones (jpg, png, txt) and an upper-case MP4, and stems with
// spaces; about one name in 200 gets a leading dot, e.g. serial 42 with stem "IMG_" and type "jpg"
// gives "IMG_42.jpg" or ".IMG_42.jpg".
QString fileName(std::mt19937& random, int serial) {
    static const std::array<const char*, 13> types{"mkv", "ogg", "wmv", "flv", "avi", "mpg", "mpeg",
                                                   "mov", "mp4", "jpg", "png", "txt", "MP4"};
    static const std::array<const char*, 6> stems{"clip",  "Holiday ", "IMG_",
                                                  "take-", "~tmp",     "Scene "};
    const char* type = types[random() % types.size()];
    const char* stem = stems[random() % stems.size()];
    const bool hidden = random() % 200 == 0;
    return QStringLiteral("%1%2%3.%4").arg(hidden ? "." : "", stem).arg(serial).arg(type);
}

void makeTree(Tree& tree) {
    // A fixed seed gives the same tree, file names and placement on every run, so results compare
    // across runs.
    std::mt19937 random(20210831);
    QList<QByteArray> folders;
    QList<QByteArray> previousLevel{QFile::encodeName(tree.dir.path())};
    for (int level = 0; level < int(kLevelSizes.size()); ++level) {
        QList<QByteArray> thisLevel;
        for (int i = 0; i < kLevelSizes[level]; ++i) {
            // Level 0 draws its parents from the root alone; every later level draws from the
            // level just made.
            const QByteArray& parent = previousLevel[random() % previousLevel.size()];
            // A few hidden leaves, which the walk leaves out and find does not.
            const bool hidden = level + 1 == int(kLevelSizes.size()) && i % 97 == 5;
            // Last-level indices 5, 102, 199 and so on up to 781 are hidden, nine folders in all.
            const QByteArray name = (hidden ? ".cache " : "Folder ") + QByteArray::number(i);
            thisLevel << parent + '/' + name;
            ::mkdir(thisLevel.last().constData(), 0755);
        }
        // Files below go into folders of every level, not only the leaves.
        folders << thisLevel;
        previousLevel = thisLevel;
    }
    for (int serial = 0; serial < kFiles; ++serial) {
        const QByteArray path =
            folders[random() % folders.size()] + '/' + QFile::encodeName(fileName(random, serial));
        const int file = ::creat(path.constData(), 0644);
        // Only files that were actually created are counted, so the printed total can fall short
        // of kFiles.
        if (file >= 0) {
            ::close(file);
            ++tree.files;
        }
    }
}

// The main window's list area, as the lists' tests build it.
struct Lists {
    TempSettings settingsFolder;
    ScriptedDialogs dialogs;
    SettingsStore store;
    RecordingScreenSaver screenSaver;
    // The services hold the dialogs, store and screen saver, which are declared above and so are
    // built before it.
    AppServices services{dialogs, store, QString(), {}, screenSaver};
    QWidget window;
    // These widgets are children of `window` and are deleted with it; the controller, declared
    // last, is destroyed before them.
    WindowPointer* pointer = new WindowPointer(&window);
    ListView* fileList = new ListView(&window);
    ListView* folderList = new ListView(&window);
    std::array<QPushButton*, 7> buttons{};
    std::unique_ptr<MediaListController> controller;

    Lists() {
        for (QPushButton*& button : buttons)
            button = new QPushButton(&window);
        for (ListView* list : {fileList, folderList})
            list->addColumn(QStringLiteral(" Video File(s)"));
        // The seven buttons go to MediaListWidgets in array order.
        controller = std::make_unique<MediaListController>(
            MediaListWidgets{&window, pointer, fileList, folderList, buttons[0],
                             buttons[1], buttons[2], buttons[3], buttons[4], buttons[5],
                             buttons[6]},
            services);
    }
};

// Takes its list by value, so sorting leaves the caller's list alone; with seven runs it returns
// the fourth smallest, and with an even count the upper of the two middle values.
double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

// Times one rebuild and the longest stretch in it without served events.
double timedRebuild(Lists& lists, double& longestGap) {
    QElapsedTimer clock;
    // Starting at 0 makes the first gap run from the start of the clock.
    double lastServed = 0;
    QTimer probe;
    probe.setInterval(0);
    // A zero-interval timer fires only when the event loop gets to run, so the time between
    // firings is how long the rebuild kept events waiting; if the rebuild never runs the loop, the
    // timer never fires.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = msSince(clock);
        longestGap = std::max(longestGap, now - lastServed);
        lastServed = now;
    });
    probe.start();
    clock.start();
    lists.controller->rebuildPlayList();
    const double total = msSince(clock);
    // Also counts the stretch from the last served event to the end of the rebuild.
    longestGap = std::max(longestGap, total - lastServed);
    return total;
}

double timedFind(const QString& root) {
    QProcess find;
    // Discarding the output keeps the cost of reading it out of find's time; waitForFinished(-1)
    // waits with no time limit.
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
    find.waitForFinished(-1);
    return msSince(clock);
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the lists still build on the offscreen platform, unless the caller already
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Tree tree;
    makeTree(tree);
    std::printf("scan: tree of %d folders over %zu levels, %d files\n", kFolders,
                kLevelSizes.size(), tree.files);

    Lists lists;
    lists.folderList->addItem(tree.dir.path());
    double unused = 0;
    // The first rebuild and the first find only warm the file system caches; their times are
    // thrown away.
    timedRebuild(lists, unused); // warms the tree
    timedFind(tree.dir.path());

    QList<double> rebuilds;
    QList<double> finds;
    QList<double> ratios;
    double longestGap = 0;
    // Even rounds run the program first, odd rounds find, so that a change of load does not
    // hit one side only.
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0) {
            rebuilds << timedRebuild(lists, longestGap);
            finds << timedFind(tree.dir.path());
        } else {
            finds << timedFind(tree.dir.path());
            rebuilds << timedRebuild(lists, longestGap);
        }
        // The final figure is the median of these per-run ratios, not the ratio of the two medians
        // printed below.
        ratios << rebuilds.last() / finds.last();
    }
    std::printf("scan: play list holds %d entries\n", lists.controller->playList().count());
    std::printf("scan: rebuild median %.1f ms, find median %.1f ms\n", median(rebuilds),
                median(finds));
    std::printf("scan: longest time between served events during a rebuild: %.1f ms "
                "(target at most 50)\n",
                longestGap);

    // A second, separate list area with its own settings folder: the file list holds 32767 rows
    // and the folder list is left empty.
    Lists full;
    QStringList rows;
    for (int i = 1; i <= 32767; ++i)
        rows << QStringLiteral("/home/user/Videos/Holiday %1.mp4").arg(i);
    full.fileList->addItems(rows);
    QList<double> fullRebuilds;
    for (int run = 0; run < kRuns; ++run)
        fullRebuilds << timedRebuild(full, unused);
    std::printf("scan: rebuild from a 32767-entry file list: %.1f ms (target at most 100)\n",
                median(fullRebuilds));

    std::printf("scan: program/find = %.2f\n", median(ratios));
    return 0;
}
