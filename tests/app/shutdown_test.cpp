/*
 * Checks what closing the main window does: in-process tests build it through MainWindowFixture
 * with scripted players and check that both lists are stored, stop is requested before each player
 * window closes, and write failures become boxes or standard-error lines depending on how the
 * window was closed. The last two tests run the real program offscreen and send it SIGTERM.
 * CloseProbe only watches Close events on a window. StartProgram waits until start-up has written
 * the settings and a SIGTERM handler exists, so that TerminateProgram tests the program's own
 * shutdown and not the signal's default kill.
 */
#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "player/PlayerWindow.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>

#include <QCloseEvent>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

// Records what the store and the stop request held when the main window closed a window.
class CloseProbe : public QObject {
public:
    // The probe must be built before the window closes, because the Close event is only seen
    // through this filter.
    CloseProbe(QWidget* window, SettingsStore& settings, std::function<bool()> stopRequested)
        : m_settings(settings), m_stopRequested(std::move(stopRequested)) {
        window->installEventFilter(this);
    }
    // Each Close event overwrites these three, so after several closes they hold what the last one
    // saw.
    bool closed = false;
    bool stopRequestedFirst = false;
    QString videosAtClose;

protected:
    // Returning false lets every event, the Close included, reach the window unchanged; the probe
    // only observes.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            closed = true;
            // Read at the moment of the close, so true means stop was requested before this window
            // began closing.
            stopRequestedFirst = m_stopRequested();
            // Compared later with the finally stored list: equal means the lists were saved before
            // the player windows closed.
            videosAtClose = m_settings.getSetting(QStringLiteral("Videos"), QString());
        }
        return false;
    }

private:
    SettingsStore& m_settings;
    std::function<bool()> m_stopRequested;
};

// Whether the process has its own handler for SIGTERM yet: until then the signal kills it.
bool CatchesTermination(qint64 pid) {
    // The SigCgt line is a hex mask of caught signals, bit n-1 for signal n; SIGTERM is 15, so bit
    // 14 (0x4000).
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that is gone or unreadable counts as not catching, so the caller keeps waiting.
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Runs the real program without a display over the settings folder, until its start-up has
// stored the restored options back and it listens for the system's close.
bool StartProgram(QProcess& program, const TempSettings& settingsFolder) {
    QProcessEnvironment environment = settingsFolder.programEnvironment();
    // The offscreen platform lets the real window be made with no display at all.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KV_PROGRAM), {});
    // Both conditions matter: Option5= shows start-up has written the restored options back, and
    // without the handler a SIGTERM would kill the process and give a CrashExit.
    const auto ready = [&] {
        return settingsFolder.readRaw().contains(QStringLiteral("Option5=")) &&
               CatchesTermination(program.processId());
    };
    return program.waitForStarted() && QTest::qWaitFor(ready, 20000);
}

// The system's close: a program that is still there after a few seconds would hold up a logout.
bool TerminateProgram(QProcess& program) {
    program.terminate();
    // A kill by the signal's default action gives CrashExit and fails here, as does not ending
    // within 10 s.
    return program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit;
}

} // namespace

class ShutdownTest : public QObject {
    Q_OBJECT
private slots:
    void closingSavesBothListsThenStopsAndClosesEveryPlayerWindow() {
        MainWindowFixture fx;
        fx.createPlayer = [](QWidget* parent) { return new ScriptedPlayer(parent); };
        MainWindow& form = fx.load();
        // The semicolon inside a path must survive being stored in a semicolon-separated list.
        form.fileList->addItems({"/v/b.mp4", "/v/a.mp4", "/v/with;semicolon.mp4"});
        // The leading space of " /f/two/" is kept, giving "/f/one/; /f/two/" below.
        form.folderList->addItems({"/f/one/", " /f/two/"});
        // The play list is rebuilt from the two lists before the show starts, so the show has
        // files to load.
        form.mediaLists().rebuildPlayList();
        // A wall of two windows, each playing on its own.
        form.severalWindowsModeOption->setChecked(true);
        form.windowCountEdit->setText(QStringLiteral("2"));
        form.startButton->click();
        const QList<PlayerWindow*> windows = form.slideshow().loadedWindows();
        QCOMPARE(windows.size(), 2);
        // QPointer turns null once a window is deleted, which is checked at the end.
        QPointer<PlayerWindow> first = windows[0];
        QPointer<PlayerWindow> second = windows[1];
        // With the lock on, the main window asks once; closing the show's windows is the
        // program's own step and asks nothing more.
        SetPasswordLock(fx.settings(), QStringLiteral("1"), QStringLiteral("secret"));
        AnswerPassword(fx.dialogs, QStringLiteral("secret"));
        const auto stopRequested = [&form] {
            return form.slideshow().lastShowState()->stopRequested;
        };
        QVERIFY(!stopRequested());
        // An unrelated shown top-level widget: only the show's player windows may be closed.
        QWidget other;
        CloseProbe firstProbe(first, fx.settings(), stopRequested);
        CloseProbe secondProbe(second, fx.settings(), stopRequested);
        CloseProbe otherProbe(&other, fx.settings(), stopRequested);
        other.show();

        form.show();
        QVERIFY(form.close());
        // Exactly one password prompt: closing the player windows asks nothing more.
        QCOMPARE(fx.dialogs.modals.size(), 1);

        // The ';' inside the path is stored as %3B so it cannot split the list.
        QCOMPARE(fx.stored("Videos"), QStringLiteral("/v/b.mp4;/v/a.mp4;/v/with%3Bsemicolon.mp4"));
        QCOMPARE(fx.stored("Listview5"), QStringLiteral("/f/one/; /f/two/"));
        QVERIFY(stopRequested());
        for (CloseProbe* player : {&firstProbe, &secondProbe}) {
            QVERIFY(player->closed);
            QVERIFY(player->stopRequestedFirst);
            QCOMPARE(player->videosAtClose, fx.stored("Videos"));
        }
        QVERIFY(!otherProbe.closed);
        // Deletion can come on a later turn of the event loop, hence the retrying check.
        QTRY_VERIFY(!first && !second);
    }

    // Clearing both lists must store empty values over the earlier "/v/a.mp4" and "/f/".
    void emptyListsAreStoredEmpty() {
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=/v/a.mp4\nListview5=/f/"));
        MainWindow& form = fx.load();
        form.fileList->clearItems();
        form.folderList->clearItems();
        form.close();
        QCOMPARE(fx.stored("Videos"), QString());
        QCOMPARE(fx.stored("Listview5"), QString());
    }

    void listThatCannotBeWrittenIsReported() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.fileList->addItem(QStringLiteral("/v/a.mp4"));
        QVERIFY(fx.settingsFolder.blockWrites());
        form.close();
        const QStringList boxes = fx.dialogs.boxTexts();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0].contains(QStringLiteral("Form1.Form_QueryUnload at line 110")));
        QVERIFY(boxes[1].contains(QStringLiteral("Form1.Form_QueryUnload at line 122")));
    }

    void closeForTheSystemWritesFailuresToStandardErrorInsteadOfABox() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.fileList->addItem(QStringLiteral("/v/a.mp4"));
        QVERIFY(fx.settingsFolder.blockWrites());
        // QtTest fails the test if an ignored message never arrives, so both failures must be
        // reported as warnings.
        for (const char* line : {"110", "122"}) {
            const QString expected = QStringLiteral("^Application Error: Cannot write the settings "
                                                    "file .* in Kestrelwing2021/08/31\\.Form1\\."
                                                    "Form_QueryUnload at line %1$");
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(expected.arg(QLatin1String(line))));
        }
        form.show();
        form.closeForSystem();
        QVERIFY(fx.dialogs.boxTexts().isEmpty());
        QVERIFY(!form.isVisible());
    }

    void changeJustBeforeTheWindowClosesIsOnDiskOnceItHasClosed_data() {
        QTest::addColumn<bool>("forTheSystem");
        QTest::newRow("close box") << false;
        QTest::newRow("close for the system") << true;
    }
    void changeJustBeforeTheWindowClosesIsOnDiskOnceItHasClosed() {
        QFETCH(bool, forTheSystem);
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        // Flushed first so the file already holds start-up's values and only the close can add
        // ImageTime=9.
        fx.settings().flush(); // what start-up restored
        form.show();
        form.pictureTimeEdit->setText(QStringLiteral("9"));
        if (forTheSystem)
            form.closeForSystem();
        else
            QVERIFY(form.close());
        // The newlines on both sides match only a whole ImageTime line with exactly that value.
        QVERIFY(fx.settingsFolder.readRaw().contains(QStringLiteral("\nImageTime=9\n")));
    }

    // A logout can come before the window that is already on screen has its lists.
    void closeBeforeStartupRestoresTheListsKeepsTheStoredOnes() {
        MainWindowFixture fx;
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=/v/a.mp4\nListview5=/f/"));
        // load() here only provides the services that the second window shares.
        fx.load();
        MainWindow starting(*fx.services);
        // With OnceShown the lists are restored only after showing, so the window still has empty
        // lists when closed; those must not replace the stored ones.
        starting.load(MainWindow::StartupLists::OnceShown);
        starting.show();
        starting.closeForSystem();
        QCOMPARE(fx.stored("Videos"), QStringLiteral("/v/a.mp4"));
        QCOMPARE(fx.stored("Listview5"), QStringLiteral("/f/"));
    }

    void terminationSignalClosesTheWindowAndSavesTheLists_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("saved");
        // Both the empty piece and the piece of one space are dropped when the lists are saved.
        QTest::newRow("lists with empty pieces")
            << QStringLiteral("Videos=\"/v/a.mp4;;/v/b.mp4\"\nListview5=\"/f/; ;/g/\"")
            << QStringList{"Videos=\"/v/a.mp4;/v/b.mp4\"", "Listview5=\"/f/;/g/\""};
        // A hand-written file without Listview5 gets its Videos quoted and an empty Listview5
        // line.
        QTest::newRow("list written by hand, with notes")
            << QStringLiteral("# written by hand\nVideos=/a/x.mp4;/a/y.mp4\nnot a setting")
            << QStringList{"Videos=\"/a/x.mp4;/a/y.mp4\"", "Listview5=\n"};
    }

    void terminationSignalClosesTheWindowAndSavesTheLists() {
        QFETCH(QString, stored);
        QFETCH(QStringList, saved);
        TempSettings settingsFolder;
        settingsFolder.writeRaw(stored);
        QProcess program;
        QVERIFY(StartProgram(program, settingsFolder));
        QVERIFY(TerminateProgram(program));
        const QString file = settingsFolder.readRaw();
        for (const QString& line : saved)
            QVERIFY2(file.contains(line), qPrintable(file));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        // A successful save writes nothing about the settings file to standard error.
        QVERIFY2(!errors.contains(QStringLiteral("settings file")), qPrintable(errors));
    }

    void terminationSignalEndsTheProgramWhenTheListsCannotBeSaved() {
        TempSettings settingsFolder;
        QProcess program;
        QVERIFY(StartProgram(program, settingsFolder));
        // Writes are blocked only after start-up, so StartProgram's wait on Option5= can still
        // succeed; the failure then falls on the write at exit, which must still end normally.
        QVERIFY(settingsFolder.blockWrites());
        QVERIFY(TerminateProgram(program));
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(
            errors.contains(QStringLiteral("Application Error: Cannot write the settings file ")),
            qPrintable(errors));
        QVERIFY2(errors.contains(QStringLiteral("Form1.Form_QueryUnload at line 110")),
                 qPrintable(errors));
    }
};

QTEST_MAIN(ShutdownTest)
#include "shutdown_test.moc"
