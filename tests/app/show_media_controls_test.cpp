// What the desktop's media controls are told while a show plays in the main window's scripted
// players, and which of their commands the password lock refuses.
#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "ScriptedPlayer.h"
#include "app/ShowMediaControls.h"
#include "slideshow/SlideshowController.h"

#include <QtTest>

namespace {

// Keeps every state published, each once.
class RecordingControls : public MediaControls {
public:
    explicit RecordingControls(QList<MediaControlState>& published) : m_published(published) {}
    void publish(const MediaControlState& state) override {
        if (m_published.isEmpty() || m_published.last() != state)
            m_published << state;
    }

private:
    QList<MediaControlState>& m_published;
};

// A main window whose show loops the saved list in order, fullscreen, in scripted players,
// with the media controls over it.
struct ControlledShow {
    MainWindowFixture fx;
    QList<ScriptedPlayer*> players;
    QList<MediaControlState> published;
    std::unique_ptr<ShowMediaControls> controls;

    explicit ControlledShow(const QString& videos) {
        fx.settingsFolder.writeRaw(QStringLiteral("Videos=\"%1\"\nOption1=True\nOption2=False\n"
                                                  "Option3=False\nOption4=False\nOption5=True\n"
                                                  "Infinite%20Loop=1\n")
                                       .arg(videos));
        fx.createPlayer = [this](QWidget* parent) {
            players << new ScriptedPlayer(parent);
            return players.last();
        };
        fx.load();
        controls = std::make_unique<ShowMediaControls>(*fx.form, [this](MediaControlHandler&) {
            return std::make_unique<RecordingControls>(published);
        });
    }
    ScriptedPlayer* player() const { return players.isEmpty() ? nullptr : players.last(); }
    bool playing() const { return player() && player()->playState() == PlayStatePlaying; }
};

} // namespace

class ShowMediaControlsTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemGivenIsToldAndTheShowPlaysOnBetween();
    void lockRefusesStopAndQuitOnly_data();
    void lockRefusesStopAndQuitOnly();
    void playWithNothingToPlayDoesNothing();
};

void ShowMediaControlsTest::everyItemGivenIsToldAndTheShowPlaysOnBetween() {
    // One item: each pass gives the same file again.
    ControlledShow show(QStringLiteral("/v/a.mp4"));
    QVERIFY(!show.published.isEmpty());
    QCOMPARE(show.published.last().status, PlaybackStatus::Stopped);
    QVERIFY(show.published.last().canPlay);
    QVERIFY(!show.published.last().canGoNext);

    show.fx.form->startSlideshow();
    QTRY_VERIFY(show.playing());
    const qsizetype showStart = show.published.size() - 1;
    for (int pass = 0; pass < 2; ++pass) {
        show.player()->playToEnd();
        QTRY_COMPARE(show.player()->urls().size(), pass + 2);
        QTRY_VERIFY(show.playing());
    }
    const QList<MediaControlState> told = show.published.mid(showStart);
    QList<MediaControlItem> items;
    for (const MediaControlState& state : told) {
        // The end of an item and the start of the next are one show, playing.
        QCOMPARE(state.status, PlaybackStatus::Playing);
        QVERIFY(state.canGoNext && state.canGoPrevious && state.canPause && state.canPlay);
        QVERIFY(state.item);
        if (items.isEmpty() || items.last().number != state.item->number)
            items << *state.item;
        else
            items.last() = *state.item;
    }
    // Each giving of the file is an item of its own, whose length is told once it plays.
    QCOMPARE(items.size(), 3);
    for (int k = 0; k < items.size(); ++k) {
        QCOMPARE(items[k].path, QStringLiteral("/v/a.mp4"));
        QCOMPARE(items[k].length, std::chrono::microseconds(10'000'000));
        if (k > 0)
            QVERIFY(items[k].number > items[k - 1].number);
    }
}

void ShowMediaControlsTest::lockRefusesStopAndQuitOnly_data() {
    QTest::addColumn<bool>("showRunning");
    // What the player was given: the commands let through act, in order.
    QTest::addColumn<QStringList>("given");
    QTest::newRow("during a show") << true << QStringList{"/v/a.mp4", "/v/b.mp4", "/v/a.mp4"};
    // Next and Previous find no show; Play starts the saved one.
    QTest::newRow("with no show") << false << QStringList{"/v/a.mp4"};
}

void ShowMediaControlsTest::lockRefusesStopAndQuitOnly() {
    QFETCH(bool, showRunning);
    QFETCH(QStringList, given);
    ControlledShow show(QStringLiteral("/v/a.mp4;/v/b.mp4"));
    SetPasswordLock(show.fx.settings(), QStringLiteral("1"), QStringLiteral("pw"));
    if (showRunning) {
        show.fx.form->startSlideshow();
        QTRY_VERIFY(show.playing());
    }
    ShowMediaControls& controls = *show.controls;
    QVERIFY(controls.command(MediaCommand::Stop).has_value());
    QVERIFY(controls.quit().has_value());
    for (const MediaCommand command :
         {MediaCommand::Next, MediaCommand::Previous, MediaCommand::Pause, MediaCommand::Play})
        QVERIFY(!controls.command(command).has_value());
    QTRY_COMPARE(show.player() ? show.player()->urls() : QStringList(), given);
    QTRY_VERIFY(show.playing());
    QCOMPARE(show.published.last().status, PlaybackStatus::Playing);
    // Refused, not asked for the password.
    QVERIFY(show.fx.dialogs.modals.isEmpty());

    // Once the lock is off, Stop ends the show.
    SetPasswordLock(show.fx.settings(), QStringLiteral("0"), QString());
    QVERIFY(!controls.command(MediaCommand::Stop).has_value());
    QTRY_VERIFY(!show.fx.form->slideshow().isShowRunning());
    QCOMPARE(show.published.last().status, PlaybackStatus::Stopped);
}

void ShowMediaControlsTest::playWithNothingToPlayDoesNothing() {
    const ControlledShow show{QString()};
    QVERIFY(!show.published.last().canPlay);
    for (const MediaCommand command : {MediaCommand::Play, MediaCommand::PlayPause})
        QVERIFY(!show.controls->command(command).has_value());
    // The commands run on the next turn of the event loop; a show started there would have
    // made its player at once.
    QCoreApplication::processEvents();
    QVERIFY(show.players.isEmpty());
    QVERIFY(show.fx.dialogs.boxes.isEmpty());
}

QTEST_MAIN(ShowMediaControlsTest)
#include "show_media_controls_test.moc"
