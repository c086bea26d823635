#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "ShowFixture.h"
#include "player/FullscreenPlayerWindow.h"
#include "player/SizeablePlayerWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QtTest>

namespace {

const QStringList kPlayList = {"/v/1.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"};

// One player window of either kind over a five-item play list, with no show running.
struct KeysFixture {
    ShowFixture show{kPlayList};
    QPointer<PlayerWindow> window;

    explicit KeysFixture(const QString& kind) {
        if (kind == QLatin1String("Form2"))
            window = new FullscreenPlayerWindow(*show.form);
        else
            window = new SizeablePlayerWindow(*show.form, SizeablePlayerWindow::Driver::Itself);
        window->show();
    }
    ~KeysFixture() { delete window.data(); }
    ScriptedPlayer& player() { return static_cast<ScriptedPlayer&>(*window->player); }
    // Types the keys; true when the window kept the last one from going further.
    bool type(const QString& keys) {
        bool consumed = false;
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(window, &press);
            consumed = press.isAccepted();
        }
        return consumed;
    }
    bool escape() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        return press.isAccepted();
    }
};

void addWindowRows() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("fullscreen") << "Form2";
    QTest::newRow("sizeable") << "Form4";
}

} // namespace

class PlayerKeysTest : public QObject {
    Q_OBJECT
private slots:
    void previousAndNextInOrderWrap_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        for (const char* kind : {"Form2", "Form4"}) {
            QTest::addRow("%s next wraps", kind) << kind << "b" << 5 << 1;
            QTest::addRow("%s previous wraps", kind) << kind << "z" << 1 << 5;
            QTest::addRow("%s next", kind) << kind << "B" << 3 << 4;
            QTest::addRow("%s previous", kind) << kind << "Z" << 3 << 2;
            QTest::addRow("%s previous before any pick", kind) << kind << "z" << 0 << 5;
        }
    }
    void previousAndNextInOrderWrap() {
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(int, from);
        QFETCH(int, to);
        KeysFixture fx(kind);
        ShowFixture::choose(fx.show.form->inOrderOption);
        fx.window->setWindowTitle(QStringLiteral("Now playing /v/3.mp4"));
        Slideshow().inOrderPosition = from;

        QVERIFY(!fx.type(key));

        const QString item = kPlayList[to - 1];
        QCOMPARE(Slideshow().inOrderPosition, to);
        QCOMPARE(fx.player().urls(), QStringList{item});
        QCOMPARE(Slideshow().currentFile, item);
        // The caption keeps naming the item before.
        QCOMPARE(fx.window->windowTitle(), QStringLiteral("Now playing /v/3.mp4"));
        QVERIFY(!fx.player().calls.contains(QStringLiteral("close")));
    }

    void randomStepsLeaveTheInOrderPositionAlone_data() { addWindowRows(); }
    void randomStepsLeaveTheInOrderPositionAlone() {
        QFETCH(QString, kind);
        KeysFixture fx(kind);
        ShowFixture::choose(fx.show.form->randomOrderOption);
        Slideshow().inOrderPosition = 2;
        fx.type(QStringLiteral("bzbzbz"));
        QCOMPARE(Slideshow().inOrderPosition, 2);
        const QStringList urls = fx.player().urls();
        QCOMPARE(urls.size(), 6);
        for (const QString& url : urls)
            QVERIFY(kPlayList.contains(url));
        QCOMPARE(Slideshow().currentFile, urls.last());
    }

    void playPauseAndStop_data() { addWindowRows(); }
    void playPauseAndStop() {
        QFETCH(QString, kind);
        KeysFixture fx(kind);
        fx.player().setURL(kPlayList[0]);
        QTRY_COMPARE(fx.player().playState(), int(PlayStatePlaying));
        QVERIFY(!fx.type(QStringLiteral("c")));
        QCOMPARE(fx.player().playState(), int(PlayStatePaused));
        QVERIFY(!fx.type(QStringLiteral("X")));
        QCOMPARE(fx.player().playState(), int(PlayStatePlaying));

        Slideshow().stopRequested = false;
        QVERIFY(!fx.type(QStringLiteral("v")));
        QVERIFY(Slideshow().stopRequested);
        QCOMPARE(fx.player().playState(), int(PlayStateReady));
        QVERIFY(fx.window->isLoaded());

        fx.player().setURL(kPlayList[1]);
        Slideshow().stopRequested = false;
        QVERIFY(fx.escape());
        QVERIFY(Slideshow().stopRequested);
        QCOMPARE(fx.player().playState(), int(PlayStateReady));
        QVERIFY(fx.window->isLoaded());
        QVERIFY(fx.show.fx.dialogs.modals.isEmpty());
    }

    void keysTypedIntoThePlayerReachTheWindow() {
        KeysFixture fx(QStringLiteral("Form4"));
        ShowFixture::choose(fx.show.form->inOrderOption);
        Slideshow().inOrderPosition = 1;
        QTest::keyClick(fx.window->player, Qt::Key_B);
        QCOMPARE(Slideshow().inOrderPosition, 2);
    }

    void typingHideHidesTheInstructionLine_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hidden");
        for (const char* kind : {"Form2", "Form4"}) {
            QTest::addRow("%s hide", kind) << kind << "hide" << true;
            QTest::addRow("%s HIDE", kind) << kind << "HIDE" << true;
            QTest::addRow("%s second h cancels", kind) << kind << "hhide" << false;
            QTest::addRow("%s then hide works", kind) << kind << "hhidehide" << true;
            QTest::addRow("%s e out of turn", kind) << kind << "hiede" << true;
            QTest::addRow("%s other key between", kind) << kind << "hixde" << false;
        }
    }
    void typingHideHidesTheInstructionLine() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(bool, hidden);
        KeysFixture fx(kind);
        const QRect label = fx.window->instructionLabel->geometry();
        const QRect player = fx.window->player->geometry();
        fx.type(typed);
        if (hidden) {
            QCOMPARE(fx.window->instructionLabel->size(), QSize(0, 0));
            QCOMPARE(fx.window->player->y(), label.y());
            QCOMPARE(fx.window->player->height(), player.height() + label.height());
        } else {
            QCOMPARE(fx.window->instructionLabel->geometry(), label);
            QCOMPARE(fx.window->player->geometry(), player);
        }
    }

    void hideLettersAndEscapeAreKeptFromThePlayer() {
        KeysFixture fx(QStringLiteral("Form4"));
        QVERIFY(fx.type(QStringLiteral("h")));
        QVERIFY(fx.type(QStringLiteral("E")));
        QVERIFY(!fx.type(QStringLiteral("q")));
        QVERIFY(fx.escape());
    }

    void nothingIsHiddenWhileMinimised() {
        KeysFixture fx(QStringLiteral("Form4"));
        const QRect label = fx.window->instructionLabel->geometry();
        fx.window->showMinimized();
        fx.type(QStringLiteral("hide"));
        QCOMPARE(fx.window->instructionLabel->geometry(), label);
        fx.window->showNormal();
        // The word started over: "de" alone completes nothing.
        fx.type(QStringLiteral("de"));
        QCOMPARE(fx.window->instructionLabel->geometry(), label);
        fx.type(QStringLiteral("hide"));
        QCOMPARE(fx.window->instructionLabel->size(), QSize(0, 0));
    }

    void lockGuardsEveryWayToEndTheShowFromTheScreen_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        for (const char* kind : {"Form2", "Form4"})
            for (const char* way : {"escape", "v", "click", "close"})
                QTest::addRow("%s %s", kind, way) << kind << way;
    }
    void lockGuardsEveryWayToEndTheShowFromTheScreen() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        KeysFixture fx(kind);
        SetPasswordLock(fx.show.fx.settings(), QStringLiteral("1"), QStringLiteral("Secret"));
        fx.player().setURL(kPlayList[0]);
        QTRY_COMPARE(fx.player().playState(), int(PlayStatePlaying));
        const auto attempt = [&] {
            if (way == QLatin1String("escape"))
                fx.escape();
            else if (way == QLatin1String("v"))
                fx.type(QStringLiteral("v"));
            else if (way == QLatin1String("click"))
                QTest::mouseClick(fx.window, Qt::LeftButton);
            else
                fx.window->close();
        };

        for (const QString& wrong : {QStringLiteral("secret"), QStringLiteral("nope")}) {
            Slideshow().stopRequested = false;
            AnswerPassword(fx.show.fx.dialogs, wrong);
            attempt();
            QVERIFY(!Slideshow().stopRequested);
            QCOMPARE(fx.player().playState(), int(PlayStatePlaying));
            QVERIFY(fx.window && fx.window->isLoaded() && fx.window->isVisible());
        }
        QCOMPARE(fx.show.fx.dialogs.boxTexts(),
                 QStringList({"Invalid Password.", "Invalid Password."}));

        AnswerPassword(fx.show.fx.dialogs, QStringLiteral("Secret"));
        attempt();
        QCOMPARE(fx.show.fx.dialogs.modals.size(), 3);
        if (way == QLatin1String("close"))
            QVERIFY(!fx.window || !fx.window->isLoaded());
        else
            QCOMPARE(fx.player().playState(), int(PlayStateReady));
        // Closing the fullscreen window ends its show by the window's going, not by a request.
        const bool closesFullscreen =
            way == QLatin1String("close") && kind == QLatin1String("Form2");
        QCOMPARE(Slideshow().stopRequested, !closesFullscreen);
    }

    void withTheLockOffAClickDoesNothing() {
        KeysFixture fx(QStringLiteral("Form2"));
        fx.player().setURL(kPlayList[0]);
        QTRY_COMPARE(fx.player().playState(), int(PlayStatePlaying));
        Slideshow().stopRequested = false;
        QTest::mouseClick(fx.window, Qt::LeftButton);
        emit fx.player().Click();
        QVERIFY(fx.show.fx.dialogs.modals.isEmpty());
        QVERIFY(!Slideshow().stopRequested);
        QCOMPARE(fx.player().playState(), int(PlayStatePlaying));
    }
};

QTEST_MAIN(PlayerKeysTest)
#include "player_keys_test.moc"
