// The main window while a show runs with the password lock on: its controls take no input, and
// closing it asks for the password unless the system closes it.
#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "ShowFixture.h"
#include "medialist/MediaListController.h"
#include "platform/ControlValues.h"
#include "platform/ListView.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A whole main window whose player windows get scripted players, over a play list given
// directly. Options a test does not set: in order, play once, whole items, sound on. The test
// acts through `onPlay`, which runs each time an item starts playing.
struct MainWindowShow {
    // Owns the main window, its settings and the scripted dialogs; the tests read the recorded
    // modals and stored settings through it.
    MainWindowFixture fx;
    MainWindow* form = nullptr;
    // Set after construction but before start, since the scripted players are made while the show
    // runs.
    std::function<void(ScriptedPlayer&)> onPlay;

    explicit MainWindowShow(const QStringList& playList) {
        // A function-local static, so the quiet message handler is installed only once per process
        // however many shows are built; the comma expression first keeps the previous handler
        // through passOn, then yields true.
        static const bool quiet =
            (ShowFixture::passOn() = qInstallMessageHandler(ShowFixture::quietRaise), true);
        Q_UNUSED(quiet);
        // Set before load(); each scripted player is handed onPlay through callWhenPlaying when it
        // is made.
        fx.createPlayer = [this](QWidget* parent) {
            auto* player = new ScriptedPlayer(parent);
            ShowFixture::callWhenPlaying(player, onPlay);
            return player;
        };
        form = &fx.load();
        form->fileList->addItems(playList);
        // The play list is rebuilt from the file list just filled, so the show plays these paths
        // in this order.
        form->mediaLists().rebuildPlayList();
        SetOptionValue(form->inOrderOption, true);
        for (QCheckBox* box :
             {form->randomStartCheck, form->muteCheck, form->loopCheck, form->playLengthCheck})
            SetCheckValue(box, 0);
        form->show();
    }

    void lock(const QString& password) {
        // The "1" turns the lock on; the password is the one the scripted dialogs are answered
        // with.
        SetPasswordLock(fx.settings(), QStringLiteral("1"), password);
    }
    void chooseMode(int mode) {
        // 1 chooses the fullscreen mode, 2 the sizeable one, and any other number several windows.
        SetOptionValue(mode == 1   ? form->fullscreenModeOption
                       : mode == 2 ? form->sizeableModeOption
                                   : form->severalWindowsModeOption,
                       true);
    }
    // Start Slideshow, as the user clicks it; a single-window show is then served until it is
    // over.
    bool start() {
        form->startButton->click();
        // In the several-windows test, the player windows are still loaded after this returns.
        return QTest::qWaitFor([this] { return !slideshow().isSingleWindowShowRunning(); }, 30000);
    }
    SlideshowController& slideshow() { return form->slideshow(); }
    // Dereferences the last show state, so it may only be used after start has run a show.
    const ShowState& state() { return *slideshow().lastShowState(); }
    QList<PlayerWindow*> loadedWindows() { return slideshow().loadedWindows(); }
};

// True only when all six controls are enabled; a single disabled one gives false.
bool controlsEnabled(MainWindow& form) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{form.addFilesButton, form.startButton, form.helpButton,
                                         form.fileList, form.passwordFrame, form.playModeFrame})
        if (!control->isEnabled())
            return false;
    return true;
}

} // namespace

class LockedShowTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowTakesNoInputWhileALockedShowRuns_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("lock on") << true;
        QTest::newRow("lock off") << false;
    }
    void mainWindowTakesNoInputWhileALockedShowRuns() {
        QFETCH(bool, locked);
        MainWindowShow show({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"});
        if (locked)
            show.lock(QStringLiteral("pw"));
        QList<bool> enabledDuringItems;
        show.onPlay = [&](ScriptedPlayer& player) {
            enabledDuringItems << controlsEnabled(*show.form);
            // Each item is played to its end, so all three items are played and onPlay records one
            // value for each.
            player.playToEnd();
        };
        show.chooseMode(1);
        QVERIFY(show.start());
        // Three entries, one per item: disabled under the lock, enabled without it.
        QCOMPARE(enabledDuringItems, QList<bool>(3, !locked));
        // Once the show is over the controls take input again, and no password was asked for.
        QVERIFY(controlsEnabled(*show.form));
        QVERIFY(show.fx.dialogs.modals.isEmpty());
    }

    void severalWindowsKeepTheMainWindowLockedUntilTheLastCloses() {
        MainWindowShow show({"/v/1.mp4", "/v/2.mp4", "/v/3.mp4"});
        show.lock(QStringLiteral("pw"));
        show.chooseMode(3);
        // Two windows share the three items.
        show.form->windowCountEdit->setText(QStringLiteral("2"));
        QVERIFY(show.start());
        const QList<PlayerWindow*> windows = show.loadedWindows();
        QCOMPARE(windows.size(), 2);
        QVERIFY(!controlsEnabled(*show.form));
        windows[0]->unload();
        // Lets pending events run, so a re-enabling queued by the first window's unload would
        // already show here.
        QTest::qWait(0);
        QVERIFY(!controlsEnabled(*show.form));
        windows[1]->unload();
        // Retried, since the controls may come back only once the last window's unload has been
        // handled.
        QTRY_VERIFY(controlsEnabled(*show.form));
    }

    void closingTheMainWindowDuringALockedShowAsksForThePassword() {
        MainWindowShow show({"/v/1.mp4", "/v/2.mp4"});
        show.lock(QStringLiteral("pw"));
        // A value stored before the show, to check that the refused close leaves the settings as
        // they were.
        show.fx.settings().saveSetting(QStringLiteral("Videos"), QStringLiteral("before"));
        bool openAfterWrongPassword = false;
        bool closedAfterRightPassword = false;
        show.onPlay = [&](ScriptedPlayer&) {
            // onPlay runs for every item; once the wrong password has been seen to keep the window
            // open, later items do nothing.
            if (openAfterWrongPassword)
                return;
            AnswerPassword(show.fx.dialogs, QStringLiteral("wrong"));
            // A refused close returns false, leaves no stop requested and stores nothing over
            // "before".
            openAfterWrongPassword = !show.form->close() && !show.state().stopRequested &&
                                     show.fx.stored(QStringLiteral("Videos")) == "before";
            AnswerPassword(show.fx.dialogs, QStringLiteral("pw"));
            // The right password lets the same close go through and stop the show.
            closedAfterRightPassword = show.form->close();
        };
        show.chooseMode(2);
        QVERIFY(show.start());
        QVERIFY(openAfterWrongPassword);
        QVERIFY(closedAfterRightPassword);
        QVERIFY(show.state().stopRequested);
        // Two password dialogs in all: one for the wrong answer and one for the right.
        QCOMPARE(show.fx.dialogs.modals.size(), 2);
        QVERIFY(show.loadedWindows().isEmpty());
    }

    // A logout while the password to close the window is asked for: the dialog goes, and the
    // window closes as the system asked.
    void theSystemClosesTheWindowWhileItAsksForThePassword() {
        MainWindowShow show({"/v/1.mp4", "/v/2.mp4"});
        show.lock(QStringLiteral("pw"));
        // While the password dialog is open, the system closes the window.
        show.fx.dialogs.whileModal = [&](QDialog&) { show.form->closeForSystem(); };
        bool asked = false;
        show.onPlay = [&](ScriptedPlayer&) {
            // std::exchange hands back the old value, so only the first item asks to close.
            if (!std::exchange(asked, true))
                show.form->close();
        };
        show.chooseMode(2);
        QVERIFY(show.start());
        // Only the one dialog was shown; closing for the system asked nothing more.
        QCOMPARE(show.fx.dialogs.modals.size(), 1);
        QVERIFY(!show.form->isVisible());
        QVERIFY(show.state().stopRequested);
        QVERIFY(show.loadedWindows().isEmpty());
    }

    void theSystemClosesALockedShowWithoutAPassword() {
        MainWindowShow show({"/v/1.mp4", "/v/2.mp4"});
        show.lock(QStringLiteral("pw"));
        // A close by the system never asks for the password, so no dialog is recorded.
        show.onPlay = [&](ScriptedPlayer&) { show.form->closeForSystem(); };
        show.chooseMode(1);
        QVERIFY(show.start());
        QVERIFY(show.fx.dialogs.modals.isEmpty());
        QVERIFY(show.state().stopRequested);
        QVERIFY(!show.form->isVisible());
    }
};

QTEST_MAIN(LockedShowTest)
#include "locked_show_test.moc"
