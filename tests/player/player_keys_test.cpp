// Keys and clicks on a player window: the letters of "hide" are the window's own; the other
// commands (Z X C V B, ESC, a click with the lock on) act on the show that runs in it.
#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "ShowFixture.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QtTest>

namespace {

// Data rows name items by their 1-based place in this list, so item n is kPlayList[n - 1].
const QStringList kPlayList = {"/v/1.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"};

// Sends one key press to the window; true when the window kept it from going further.
bool press(QWidget* window, Qt::Key key, const QString& text = {}) {
    // sendEvent delivers at once, so isAccepted read after it returns tells whether a handler
    // accepted the key.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &event);
    return event.isAccepted();
}

// Types the characters one by one; true when the window kept the last from going further.
bool type(QWidget* window, const QString& keys) {
    // Only the last character's result is returned; earlier ones are dropped.
    bool consumed = false;
    for (const QChar key : keys)
        consumed = press(window, Qt::Key(0), QString(key));
    return consumed;
}

bool escape(QWidget* window) {
    return press(window, Qt::Key_Escape);
}

// A show of five items in the fullscreen (mode 1) or the sizeable (mode 2) window, whose first
// item plays; the scripted items do not end unless the test moves their clock.
struct RunningShow {
    ShowFixture show{kPlayList};
    QPointer<PlayerWindow> window;

    // Mode and order must be set on the options before begin starts the show.
    RunningShow(int mode, ScriptedShowOptions::Order order = ScriptedShowOptions::Order::InOrder) {
        show.options.setMode(mode);
        show.options.order = order;
    }
    // Starts the show and waits for its first item to play.
    bool begin() {
        show.controller->startSlideshow();
        const bool playing = QTest::qWaitFor([this] {
            return !show.players.isEmpty() && show.players.last() &&
                   show.players.last()->playState() == PlayStatePlaying;
        });
        if (!playing)
            return false;
        window = ShowFixture::windowOf(*show.players.last());
        // Kept by shared_ptr, so the state can still be read after the show's windows have gone.
        m_state = show.showOf(*window->player).state();
        return true;
    }
    // Valid only after a successful begin, since it dereferences window.
    ScriptedPlayer& player() { return static_cast<ScriptedPlayer&>(*window->player); }
    // The show's state, which the keys change; it outlives the show's windows.
    ShowState& state() { return *m_state; }
    bool running() const { return show.controller->isSingleWindowShowRunning(); }

private:
    std::shared_ptr<ShowState> m_state;
};

// A player window on its own, for what the window does by itself.
std::unique_ptr<PlayerWindow> makeWindow(AppServices& services, int mode) {
    // Mode 1 is the fullscreen window; any other mode gives the sizeable one.
    if (mode == 1)
        return std::make_unique<FullscreenPlayerWindow>(services);
    return std::make_unique<SizeablePlayerWindow>(services);
}

void addModeRows() {
    ShowFixture::addModeRows(2);
}

} // namespace

class PlayerKeysTest : public QObject {
    Q_OBJECT
private slots:
    // from and to are in-order positions, 1 to 5. From 5, "b" wraps to 1; from 1, "z" wraps to 5;
    // upper case acts the same; from 0, before any item is picked, "z" goes to 5.
    void previousAndNextInOrderWrap_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (const int mode : {1, 2}) {
            const QByteArray name = ShowFixture::windowName(mode).toLatin1();
            const char* kind = name.constData();
            QTest::addRow("%s next wraps", kind) << mode << "b" << 5 << 1;
            QTest::addRow("%s previous wraps", kind) << mode << "z" << 1 << 5;
            QTest::addRow("%s next", kind) << mode << "B" << 3 << 4;
            QTest::addRow("%s previous", kind) << mode << "Z" << 3 << 2;
            QTest::addRow("%s previous before any pick", kind) << mode << "z" << 0 << 5;
        }
    }
    void previousAndNextInOrderWrap() {
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(int, from);
        QFETCH(int, to);
        RunningShow fx(mode);
        QVERIFY(fx.begin());
        // The position is set directly, so each row starts from its own from.
        fx.show.inOrderPosition() = from;
        const QString caption = fx.window->windowTitle();
        const qsizetype callsBefore = fx.player().calls.size();
        const qsizetype urlsBefore = fx.player().urls().size();

        // type returns false: the step letters are not kept by the window and pass on to the
        // show's handling.
        QVERIFY(!type(fx.window, key));

        const QString item = kPlayList[to - 1];
        QCOMPARE(fx.show.inOrderPosition(), to);
        // Exactly one new URL is loaded, the stepped-to item, and the player is not closed for it.
        QCOMPARE(fx.player().urls().mid(urlsBefore), QStringList{item});
        QCOMPARE(fx.state().currentFile, item);
        // The caption keeps naming the item before.
        QCOMPARE(fx.window->windowTitle(), caption);
        QVERIFY(!fx.player().calls.mid(callsBefore).contains(QStringLiteral("close")));
        // The show goes on with the item stepped to.
        QTRY_COMPARE(fx.player().playState(), int(PlayStatePlaying));
        QCOMPARE(fx.player().URL(), item);
        QVERIFY(fx.running());
    }

    void randomStepsLeaveTheInOrderPositionAlone_data() { addModeRows(); }
    void randomStepsLeaveTheInOrderPositionAlone() {
        QFETCH(int, mode);
        // In random order six steps load six items, each from the list, while the in-order
        // position stays at 2.
        RunningShow fx(mode, ScriptedShowOptions::Order::Random);
        QVERIFY(fx.begin());
        fx.show.inOrderPosition() = 2;
        const qsizetype urlsBefore = fx.player().urls().size();
        QTest::keyClicks(fx.window, QStringLiteral("bzbzbz"));
        QCOMPARE(fx.show.inOrderPosition(), 2);
        const QStringList urls = fx.player().urls().mid(urlsBefore);
        QCOMPARE(urls.size(), 6);
        for (const QString& url : urls)
            QVERIFY(kPlayList.contains(url));
        QCOMPARE(fx.state().currentFile, urls.last());
    }

    void pauseAndPlay_data() { addModeRows(); }
    void pauseAndPlay() {
        QFETCH(int, mode);
        RunningShow fx(mode);
        QVERIFY(fx.begin());
        // Lower-case "c" pauses and upper-case "X" plays again; neither asks the show to stop.
        QVERIFY(!type(fx.window, QStringLiteral("c")));
        QCOMPARE(fx.player().playState(), int(PlayStatePaused));
        QVERIFY(!type(fx.window, QStringLiteral("X")));
        QCOMPARE(fx.player().playState(), int(PlayStatePlaying));
        QTest::qWait(0);
        QVERIFY(fx.running());
        QVERIFY(!fx.state().stopRequested);
    }

    void stopKeysEndTheShow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withEscape");
        for (const int mode : {1, 2}) {
            const QByteArray name = ShowFixture::windowName(mode).toLatin1();
            QTest::addRow("%s v", name.constData()) << mode << false;
            QTest::addRow("%s escape", name.constData()) << mode << true;
        }
    }
    void stopKeysEndTheShow() {
        QFETCH(int, mode);
        QFETCH(bool, withEscape);
        RunningShow fx(mode);
        QVERIFY(fx.begin());
        // ESC is the window's own key; V goes on as any other character.
        QCOMPARE(withEscape ? escape(fx.window) : type(fx.window, QStringLiteral("v")), withEscape);
        QVERIFY(fx.state().stopRequested);
        QCOMPARE(fx.player().playState(), int(PlayStateReady));
        // The key itself closes no window: the show unloads it as it ends.
        QVERIFY(fx.window->isLoaded());
        QTRY_VERIFY(!fx.running());
        QVERIFY(!fx.window || !fx.window->isLoaded());
        // Only the first item was ever opened: stopping stepped to no other item.
        QCOMPARE(fx.show.opened, QStringList{kPlayList[0]});
        QVERIFY(fx.show.dialogs.modals.isEmpty());
    }

    void keysTypedIntoThePlayerReachTheWindow() {
        RunningShow fx(2);
        QVERIFY(fx.begin());
        QCOMPARE(fx.show.inOrderPosition(), 1);
        // A key sent to the player widget reaches the window: "B" steps from 1 to 2.
        QTest::keyClick(fx.window->player, Qt::Key_B);
        QCOMPARE(fx.show.inOrderPosition(), 2);
        QCOMPARE(fx.player().URL(), kPlayList[1]);
    }

    // Letters are matched in either case. A second "h" starts the word over, so "hhide" hides
    // nothing but "hhidehide" does; an "e" out of turn is skipped ("hiede" hides); any other
    // letter breaks the word ("hixde").
    void typingHideHidesTheInstructionLine_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hidden");
        for (const int mode : {1, 2}) {
            const QByteArray name = ShowFixture::windowName(mode).toLatin1();
            const char* kind = name.constData();
            QTest::addRow("%s hide", kind) << mode << "hide" << true;
            QTest::addRow("%s HIDE", kind) << mode << "HIDE" << true;
            QTest::addRow("%s second h cancels", kind) << mode << "hhide" << false;
            QTest::addRow("%s then hide works", kind) << mode << "hhidehide" << true;
            QTest::addRow("%s e out of turn", kind) << mode << "hiede" << true;
            QTest::addRow("%s other key between", kind) << mode << "hixde" << false;
        }
    }
    void typingHideHidesTheInstructionLine() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(bool, hidden);
        ShowFixture show(kPlayList);
        const auto window = makeWindow(show.services, mode);
        window->show();
        // Geometries before typing: once hidden, the label is 0x0 and the player moves up to the
        // label's top and grows by the label's height.
        const QRect label = window->instructionLabel->geometry();
        const QRect player = window->player->geometry();
        QTest::keyClicks(window.get(), typed);
        if (hidden) {
            QCOMPARE(window->instructionLabel->size(), QSize(0, 0));
            QCOMPARE(window->player->y(), label.y());
            QCOMPARE(window->player->height(), player.height() + label.height());
        } else {
            QCOMPARE(window->instructionLabel->geometry(), label);
            QCOMPARE(window->player->geometry(), player);
        }
    }

    void hideLettersAndEscapeAreKeptFromThePlayer() {
        ShowFixture show(kPlayList);
        const auto window = makeWindow(show.services, 2);
        window->show();
        // The letters of "hide" and Escape are kept by the window; another letter such as "q"
        // passes on.
        QVERIFY(type(window.get(), QStringLiteral("h")));
        QVERIFY(type(window.get(), QStringLiteral("E")));
        QVERIFY(!type(window.get(), QStringLiteral("q")));
        QVERIFY(escape(window.get()));
    }

    void nothingIsHiddenWhileMinimised() {
        ShowFixture show(kPlayList);
        const auto window = makeWindow(show.services, 2);
        const QRect label = window->instructionLabel->geometry();
        // Typing while minimised hides nothing and also drops the letters already typed.
        window->showMinimized();
        QTest::keyClicks(window.get(), QStringLiteral("hide"));
        QCOMPARE(window->instructionLabel->geometry(), label);
        window->showNormal();
        // The word started over: "de" alone completes nothing.
        QTest::keyClicks(window.get(), QStringLiteral("de"));
        QCOMPARE(window->instructionLabel->geometry(), label);
        QTest::keyClicks(window.get(), QStringLiteral("hide"));
        QCOMPARE(window->instructionLabel->size(), QSize(0, 0));
    }

    void lockGuardsEveryWayToEndTheShowFromTheScreen_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("way");
        for (const int mode : {1, 2})
            for (const char* way : {"escape", "v", "click", "close"})
                QTest::addRow("%s %s", ShowFixture::windowName(mode).toLatin1().constData(), way)
                    << mode << way;
    }
    // For each mode, each of the four ways must ask for the password before it ends the show.
    void lockGuardsEveryWayToEndTheShowFromTheScreen() {
        QFETCH(int, mode);
        QFETCH(QString, way);
        RunningShow fx(mode);
        SetPasswordLock(fx.show.settings, QStringLiteral("1"), QStringLiteral("Secret"));
        QVERIFY(fx.begin());
        ShowState& state = fx.state();
        const auto attempt = [&] {
            if (way == QLatin1String("escape"))
                escape(fx.window);
            else if (way == QLatin1String("v"))
                QTest::keyClick(fx.window, Qt::Key_V);
            else if (way == QLatin1String("click"))
                QTest::mouseClick(fx.window, Qt::LeftButton);
            else
                fx.window->close();
        };

        // Wrong answers, one of them differing only in case, leave the show playing and its window
        // loaded and visible, and each one gives a box.
        for (const QString& wrong : {QStringLiteral("secret"), QStringLiteral("nope")}) {
            AnswerPassword(fx.show.dialogs, wrong);
            attempt();
            QVERIFY(!state.stopRequested);
            QCOMPARE(fx.player().playState(), int(PlayStatePlaying));
            QVERIFY(fx.window && fx.window->isLoaded() && fx.window->isVisible());
            QTest::qWait(0);
            QVERIFY(fx.running());
        }
        QCOMPARE(fx.show.dialogs.boxTexts(),
                 QStringList({"Invalid Password.", "Invalid Password."}));

        AnswerPassword(fx.show.dialogs, QStringLiteral("Secret"));
        attempt();
        // Three dialogs in all: two wrong answers and the right one.
        QCOMPARE(fx.show.dialogs.modals.size(), 3);
        // Closing unloads the window; the other ways leave the player stopped in PlayStateReady.
        if (way == QLatin1String("close"))
            QVERIFY(!fx.window || !fx.window->isLoaded());
        else
            QCOMPARE(fx.player().playState(), int(PlayStateReady));
        // Closing the fullscreen window ends its show by the window's going, not by a request.
        const bool closesFullscreen = way == QLatin1String("close") && mode == 1;
        QCOMPARE(state.stopRequested, !closesFullscreen);
        QTRY_VERIFY(!fx.running());
        QCOMPARE(fx.show.opened, QStringList{kPlayList[0]});
    }

    void withTheLockOffAClickDoesNothing() {
        RunningShow fx(1);
        QVERIFY(fx.begin());
        // With the lock off neither a click on the window nor the player's own Click signal asks
        // anything or stops the show.
        QTest::mouseClick(fx.window, Qt::LeftButton);
        emit fx.player().Click();
        QVERIFY(fx.show.dialogs.modals.isEmpty());
        QVERIFY(!fx.state().stopRequested);
        QCOMPARE(fx.player().playState(), int(PlayStatePlaying));
        QTest::qWait(0);
        QVERIFY(fx.running());
    }
};

QTEST_MAIN(PlayerKeysTest)
#include "player_keys_test.moc"
