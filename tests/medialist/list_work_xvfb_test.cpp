// The program itself, under a window manager, edits and walks its lists as a person sees it: a
// held Delete removes one entry, a long rebuild shows how far it has come in the caption, and
// closing the window during such a rebuild ends the process instead of leaving the walk running
// unseen.
#include "RunningProgram.h"
#include "TempSettings.h"
#include "TempTree.h"
#include "platform/SettingsStore.h"

#include <QRegularExpression>
#include <QtTest>
#include <unistd.h>

namespace {

// A tree whose walk is slow however fast the machine: every file of its `folders` sub-folders
// is a link that the system resolves through 39 more links of long "./" paths, a few
// milliseconds each. Returns the folder to list.
QString makeSlowTree(const TempTree& tree, int folders, int filesPerFolder) {
    tree.files({"target.mp4"});
    QString previous = QStringLiteral("target.mp4");
    for (int hop = 0; hop < 39; ++hop) {
        const QString name = QStringLiteral("hop%1").arg(hop);
        tree.link(name, QStringLiteral("./").repeated(1900) + previous);
        previous = name;
    }
    for (int folder = 0; folder < folders; ++folder) {
        const QString relative = QStringLiteral("listed/%1").arg(folder);
        tree.folders({relative});
        for (int file = 0; file < filesPerFolder; ++file)
            tree.link(relative + QStringLiteral("/clip%1.mp4").arg(file), "../../" + previous);
    }
    return tree.path("listed") + '/';
}

QString caption(const QString& window) {
    const std::optional<QStringList> name = xdotool({"getwindowname", window});
    return name && !name->isEmpty() ? name->first() : QString();
}

// The files counted so far in a caption that shows a walk's progress, or -1.
qint64 filesInProgress(const QString& text) {
    static const QRegularExpression progress(
        QStringLiteral("^Kestrelview - reading folders: (\\d+) folders, (\\d+) files so far$"));
    const QRegularExpressionMatch match = progress.match(text);
    return match.hasMatch() ? match.captured(2).toLongLong() : -1;
}

QString stored(const QString& key) {
    return SettingsStore().getSetting(key, QStringLiteral("<absent>"));
}

} // namespace

class ListWorkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void heldDeleteRemovesOneEntry();
    void longRebuildShowsItsProgressInTheCaption();
    void closingDuringALongRebuildEndsTheProcess();

private:
    QProcess m_windowManager;
};

void ListWorkTest::initTestCase() {
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void ListWorkTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void ListWorkTest::heldDeleteRemovesOneEntry() {
    QStringList files;
    for (int i = 1; i <= 9; ++i)
        files << QStringLiteral("/clips/%1.mp4").arg(i);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"%1\"\n").arg(files.join(';')));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    // The second row of the file list: the list starts 42 pixels down, under a header.
    QVERIFY(xdotool({"mousemove", "--sync", "--window", program.mainWindow(), "100", "81"}));
    QVERIFY(xdotool({"click", "1"}));
    // Held long enough for the key to repeat many times.
    QVERIFY(xdotool({"keydown", "Delete"}));
    QTest::qWait(2000);
    QVERIFY(xdotool({"keyup", "Delete"}));
    program.process().terminate(); // closes as at a logout, storing the lists
    QVERIFY(program.process().waitForFinished(30000));
    files.removeAt(1);
    QCOMPARE(stored("Videos"), files.join(';'));
}

void ListWorkTest::longRebuildShowsItsProgressInTheCaption() {
    TempTree tree;
    const QString listed = makeSlowTree(tree, 40, 50);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Listview5=\"%1\"\n").arg(listed));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    const QString window = program.mainWindow();
    qint64 first = -1;
    QVERIFY2(QTest::qWaitFor([&] { return (first = filesInProgress(caption(window))) >= 0; },
                             60000),
             qPrintable(caption(window)));
    QVERIFY2(QTest::qWaitFor([&] { return filesInProgress(caption(window)) > first; }, 60000),
             "the progress did not move on");
    QVERIFY2(QTest::qWaitFor([&] { return caption(window) == QStringLiteral("Kestrelview"); },
                             120000),
             qPrintable(caption(window)));
}

void ListWorkTest::closingDuringALongRebuildEndsTheProcess() {
    TempTree tree;
    // Minutes of walking, far past the guard below.
    const QString listed = makeSlowTree(tree, 300, 100);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=\"/clips/a.mp4\"\nListview5=\"%1\"\n").arg(listed));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(xdotool({"windowactivate", "--sync", program.mainWindow()}));
    // The window manager takes the key and asks the window to close.
    QVERIFY(xdotool({"key", "alt+F4"}));
    QProcess& process = program.process();
    QVERIFY2(process.waitForFinished(20000), "still running 20 s after its window closed");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // The lists were stored as they stood.
    QCOMPARE(stored("Videos"), QStringLiteral("/clips/a.mp4"));
    QCOMPARE(stored("Listview5"), listed);
}

QTEST_MAIN(ListWorkTest)
#include "list_work_xvfb_test.moc"
