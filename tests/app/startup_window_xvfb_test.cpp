// The program itself on a display: its main window is on screen while start-up still rebuilds the
// play list from a folder tree, it answers while long lists are still restored, and a change
// typed just before a logout's SIGTERM is on disk.
#include "RunningProgram.h"
#include "platform/SettingsStore.h"
#include "TempSettings.h"
#include "app/MainWindow.h"
#include "MainWindowFixture.h"
#include "medialist/ListCodec.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <optional>

namespace {

// Larger than any message box of the program: tells the main window from one.
constexpr int kMainWindowMinHeight = 300;

struct ShownWindow {
    QString id;
    int height = 0;
};

// The visible windows titled as the program's; none when xdotool's search failed, as it does
// now and then while other windows come and go, so callers wait for what they need and look
// once.
QList<ShownWindow> programWindows() {
    QList<ShownWindow> windows;
    const QStringList lines = xdotool({"search", "--onlyvisible", "--name", "^Kestrelview$",
                                       "getwindowgeometry", "--shell", "%@"})
                                  .value_or(QStringList());
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            windows.append({line.mid(7)});
        else if (line.startsWith(QLatin1String("HEIGHT=")) && !windows.isEmpty())
            windows.last().height = line.mid(7).toInt();
    }
    return windows;
}

std::optional<ShownWindow> mainWindowOf(const QList<ShownWindow>& windows) {
    for (const ShownWindow& window : windows) {
        if (window.height >= kMainWindowMinHeight)
            return window;
    }
    return std::nullopt;
}

bool isShown(const QString& pattern) {
    const std::optional<QStringList> found = xdotool({"search", "--onlyvisible", "--name", pattern});
    return found && !found->isEmpty();
}

bool hasBox(const QList<ShownWindow>& windows) {
    return std::any_of(windows.cbegin(), windows.cend(), [](const ShownWindow& window) {
        return window.height < kMainWindowMinHeight;
    });
}

void startProgram(QProcess& program, const TempSettings& settings) {
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KV_PROGRAM), {});
}

} // namespace

class StartupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // The rebuild ends with a box when the lists hold more than the play list takes: the main
    // window is on screen while that box still waits, so it came before the rebuild's end.
    void mainWindowIsOnScreenBeforeThePlayListIsRebuilt() {
        QTemporaryDir tree;
        QStringList folders;
        for (int folder = 0; folder < 200; ++folder) {
            const QString path = tree.filePath(QStringLiteral("Folder %1/Sub").arg(folder));
            QVERIFY(QDir().mkpath(path));
            QVERIFY(QFile(path + QStringLiteral("/clip.mp4")).open(QIODevice::WriteOnly));
            folders << tree.filePath(QStringLiteral("Folder %1/").arg(folder));
        }
        QStringList files;
        for (int file = 0; file < 32700; ++file)
            files << QStringLiteral("/v/clip %1.mp4").arg(file);
        TempSettings settings;
        settings.writeRaw(QStringLiteral("Videos=\"%1\"\nListview5=\"%2\"")
                              .arg(listcodec::join(files), listcodec::join(folders)));
        startProgram(m_program, settings);
        QVERIFY(m_program.waitForStarted());

        QList<ShownWindow> windows;
        QVERIFY(QTest::qWaitFor([&] { return hasBox(windows = programWindows()); }, 30000));
        QVERIFY(mainWindowOf(windows));
    }

    // With far more rows than the play list takes, start-up ends with the box that says so.
    // A click made as soon as the window shows is acted on before that box: the window answers
    // while the lists are restored. Afterwards every row is there: the close stores them all.
    void windowAnswersWhileLongListsAreRestored() {
        QStringList files;
        for (int file = 0; file < 300000; ++file)
            files << QStringLiteral("/v/Holiday %1/clip %2.mp4").arg(file / 100).arg(file);
        const QString stored = listcodec::join(files);
        QPoint button;
        {
            MainWindowFixture layout;
            MainWindow& form = layout.load();
            button = form.shortcutKeysButton->mapTo(&form, form.shortcutKeysButton->rect().center());
        }
        // The click may come late on a busy machine, after the restore: looked at again then.
        bool answeredFirst = false;
        for (int attempt = 0; attempt < 3 && !answeredFirst; ++attempt) {
            TempSettings settings;
            settings.writeRaw(QStringLiteral("Videos=\"%1\"").arg(stored));
            QProcessEnvironment environment = settings.programEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            RunningProgram running(environment);
            QVERIFY(running.start());
            QVERIFY(xdotool({"mousemove", "--window", running.mainWindow(),
                             QString::number(button.x()), QString::number(button.y()), "click",
                             "1"}));
            // The answer is looked for before the box: seen then without the box, it came
            // first. A look that misses the main window has failed and counts for nothing.
            std::optional<bool> boxAfterAnswer;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    const bool answered = isShown(QStringLiteral("^Shortcut Keys$"));
                    const QList<ShownWindow> windows = programWindows();
                    if (mainWindowOf(windows) && (answered || hasBox(windows)))
                        boxAfterAnswer = answered && !hasBox(windows);
                    return boxAfterAnswer.has_value();
                },
                60000));
            answeredFirst = *boxAfterAnswer;
            QVERIFY(QTest::qWaitFor([] { return hasBox(programWindows()); }, 60000));
            running.process().terminate();
            QVERIFY(endsWithin(running.process(), 30000));
            QVERIFY(SettingsStore().getSetting(QStringLiteral("Videos"), QString()) == stored);
        }
        QVERIFY2(answeredFirst, "the click was acted on only after the lists were restored");
    }

    // A change typed into a box reaches the disk when a logout's SIGTERM follows at once.
    void changeTypedJustBeforeTerminationIsOnDisk() {
        TempSettings settings;
        settings.writeRaw(QStringLiteral("ImageTime=5"));
        // The program places its controls as this window does, on the same screen.
        QPoint box;
        {
            MainWindowFixture layout;
            MainWindow& form = layout.load();
            box = form.pictureTimeEdit->mapTo(&form, form.pictureTimeEdit->rect().center());
        }
        startProgram(m_program, settings);
        std::optional<ShownWindow> window;
        QVERIFY(QTest::qWaitFor(
            [&] { return (window = mainWindowOf(programWindows())).has_value(); }, 30000));
        QVERIFY(xdotool({"mousemove", "--window", window->id, QString::number(box.x()),
                         QString::number(box.y()), "click", "1"}));
        // A letter, then leaving the box: the box that complains shows the program has taken
        // the text (as typed, it is saved before it is checked).
        QVERIFY(xdotool({"key", "--window", window->id, "ctrl+a", "x", "Tab"}));
        QVERIFY(QTest::qWaitFor([] { return hasBox(programWindows()); }, 20000));
        const bool writtenBefore = settings.readRaw().contains(QStringLiteral("\nImageTime=x\n"));
        m_program.terminate();
        QVERIFY(m_program.waitForFinished(20000));
        QVERIFY2(settings.readRaw().contains(QStringLiteral("\nImageTime=x\n")),
                 qPrintable(settings.readRaw()));
        if (writtenBefore)
            QSKIP("the delayed write came before the signal: only its content was checked");
    }

private:
    QProcess m_program;
};

QTEST_MAIN(StartupWindowTest)
#include "startup_window_xvfb_test.moc"
