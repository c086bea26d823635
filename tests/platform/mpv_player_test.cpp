// The play-state contract on media that ffmpeg makes at set-up. One table of state sequences
// runs against the headless MpvPlayer and against the ScriptedPlayer that the tests of the
// windows use, so the double cannot drift from the real player.
#include "GeneratedMedia.h"
#include "ScriptedPlayer.h"
#include "playback/MpvPlayer.h"
#include "playback/TransportBar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kPictureSeconds = 0.5;
constexpr double kWaitSeconds = 10;
const QStringList kVideoTypes = {"mp4", "mkv", "webm", "avi", "ogv"};
const QStringList kPictureTypes = {"png", "jpg", "gif", "bmp", "tif", "ico"};

// Runs one player through a script of steps and records what it reports.
class PlayerRun {
public:
    // Scripted must be null for the real player, and otherwise the same ScriptedPlayer as player,
    // since waitFor drives its clock through this pointer while reading states through m_player.
    PlayerRun(MediaPlayer& player, ScriptedPlayer* scripted, QString folder)
        : m_player(player), m_scripted(scripted), m_folder(std::move(folder)) {
        // The player is the context object, so the handler is disconnected when the player is
        // destroyed; everything it does runs inside the player's own report of a state change.
        QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [this](int state) {
            states << state;
            // A reported state must already be what playState() returns while listeners are being
            // told; any report that runs ahead of or behind the getter is collected here.
            if (state != m_player.playState())
                mismatches << state;
            // std::exchange empties m_nextOnEnd as it reads it, so the following item is opened
            // once, from inside the end report, and its own end report does not open it again.
            if (state == PlayStateMediaEnded && !m_nextOnEnd.isEmpty())
                m_player.setURL(path(std::exchange(m_nextOnEnd, QString())));
            // The flag is cleared before the nested wait, so a Playing report that arrives during
            // that wait does not nest a second time.
            if (state == PlayStatePlaying && m_nestOnPlay) {
                // The window's advance waits inside the handler, with the event loop running.
                m_nestOnPlay = false;
                // Waits up to 10 s, for the real player or on the scripted clock, for Stopped or
                // Ready while the Playing report is still being delivered, so states reported
                // meanwhile are appended after the Playing that started the wait.
                waitFor({PlayStateStopped, PlayStateReady}, 10);
            }
        });
    }

    // Every state the player reported, in order; stateSequences compares it with the row's
    // expected list.
    QList<int> states;
    QList<int> mismatches; // reported states that playState() did not return at that moment

    void run(const QString& step) {
        const QStringList words = step.split(' ');
        const QString& verb = words[0];
        const QString arg = words.value(1);
        if (verb == "open")
            m_player.setURL(path(arg));
        else if (verb == "wait")
            wait(arg.toInt(), step);
        else if (verb == "stop")
            m_player.stop();
        else if (verb == "close")
            m_player.closeMedia();
        else if (verb == "pause")
            m_player.pause();
        else if (verb == "play")
            m_player.play();
        else if (verb == "seek")
            m_player.setCurrentPosition(arg.toDouble());
        else if (verb == "picture-duration")
            m_player.setPictureDuration(arg.toDouble());
        else if (verb == "prepare")
            m_player.prepare(path(arg));
        else if (verb == "next-on-end")
            m_nextOnEnd = arg;
        else if (verb == "nest-on-play")
            m_nestOnPlay = true;
        else if (verb == "duration")
            check(std::abs(m_player.duration() - arg.toDouble()) < 0.1, step, m_player.duration());
        else if (verb == "position>=")
            check(m_player.currentPosition() >= arg.toDouble(), step, m_player.currentPosition());
        else
            QFAIL(qPrintable("unknown step " + step));
    }

private:
    // Names in steps are relative to the media folder; "open missing.mp4" becomes the folder path
    // plus "/missing.mp4", whether or not that file exists.
    QString path(const QString& name) const { return m_folder + '/' + name; }

    // A failed QVERIFY2 inside this helper only returns from it and from run, so stateSequences
    // must check QTest::currentTestFailed after each step to stop the script.
    void check(bool ok, const QString& step, double actual) {
        QVERIFY2(ok, qPrintable(QString("%1: got %2").arg(step).arg(actual)));
    }

    // Waits until the player reports one of the states; returns the seconds it took, on the
    // scripted clock for the double.
    double waitFor(QList<int> wanted, double timeout) {
        // For the scripted player no real time passes: its clock moves in steps of 0.05 s, so a
        // timeout of 10 allows about 200 steps before giving up.
        if (m_scripted) {
            double advanced = 0;
            while (!wanted.contains(m_player.playState()) && advanced < timeout) {
                QCoreApplication::processEvents();
                // The state is checked again after events are processed, so the clock is not moved
                // past the moment the awaited state arrived and the returned time matches when it
                // came.
                if (!wanted.contains(m_player.playState())) {
                    m_scripted->advance(0.05);
                    advanced += 0.05;
                }
            }
            // The time spent on the scripted clock, which is used only in the failure message of
            // wait.
            return advanced;
        }
        // For the real player the event loop runs until the state comes or the timeout passes; the
        // result of qWaitFor is ignored because wait checks the state itself.
        QElapsedTimer timer;
        timer.start();
        (void)QTest::qWaitFor([&] { return wanted.contains(m_player.playState()); },
                              int(timeout * 1000));
        return timer.elapsed() / 1000.0;
    }

    // "wait S": state S must come, within kWaitSeconds.
    void wait(int state, const QString& step) {
        // Took serves only the failure message, to tell a state that never came from one that came
        // late.
        const double took = waitFor({state}, kWaitSeconds);
        QVERIFY2(
            m_player.playState() == state,
            qPrintable(
                QString("%1: state %2 after %3 s").arg(step).arg(m_player.playState()).arg(took)));
    }

    // The player must outlive this object, because the connected handler and every step use this
    // reference.
    MediaPlayer& m_player;
    ScriptedPlayer* m_scripted;
    QString m_folder;
    // Empty means that no following item is opened when the current one ends.
    QString m_nextOnEnd;
    bool m_nestOnPlay = false;
};

// What the process writes to stderr (not through Qt's log) while it lives, kept from the terminal.
class CapturedStderr {
public:
    // If the temporary file cannot be opened, m_saved stays -1, stderr is left as it is and text()
    // returns nothing.
    CapturedStderr() {
        if (m_file.open())
            m_saved = ::dup(STDERR_FILENO);
        // Descriptor 2 is pointed at the temporary file, so output from any code in the process
        // that writes to stderr lands there, whether or not it goes through Qt.
        if (m_saved >= 0)
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStderr() { restore(); }
    // Restores stderr first, so the file holds everything written up to now, then reads it from
    // the start.
    QByteArray text() {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    // Restoring runs at most once, because m_saved is set to -1 afterwards; the destructor and
    // text() can both call it.
    void restore() {
        if (m_saved < 0)
            return;
        // Text still in the stdio buffer is flushed while descriptor 2 is the file, so it is
        // captured and not printed to the terminal later.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    // A duplicate of the original stderr descriptor, or -1 while nothing is redirected.
    int m_saved = -1;
};

} // namespace

// Headless MpvPlayer tests on media generated once into m_dir by initTestCase: the table-driven
// state sequences (also run against ScriptedPlayer), rejection of entries that are not playable
// media files, position and picture timing, clicks, keys, the UI mode and stderr silence.
class MpvPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stateSequences_data();
    void stateSequences();
    void onlyAPlayableMediaFileIsAnItem_data();
    void onlyAPlayableMediaFileIsAnItem();
    void videoPositionAdvancesOnlyWhilePlaying();
    void pictureIsTimedByDisplayTime();
    void animationLoopsForThePictureDurationAndPlaysThroughOnce_data();
    void animationLoopsForThePictureDurationAndPlaysThroughOnce();
    void clickOnThePictureButNotOnTheBar();
    void keysReachTheWindow();
    void transportBarFollowsUiMode();
    void decoderComplaintsStayOffStderr();

private:
    // Returns a headless MpvPlayer or a ScriptedPlayer set up to match the generated files, so
    // both can run the same rows.
    std::unique_ptr<MediaPlayer> makePlayer(bool scripted);
    QString media(const QString& name) const { return m_dir.path() + '/' + name; }

    QTemporaryDir m_dir;
};

// Every generated file must exist before any test runs; each failed generation stops the whole
// test case.
void MpvPlayerTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    for (const QString& type : kVideoTypes)
        QVERIFY(!generateMedia(m_dir.path(), "clip." + type).isEmpty());
    QVERIFY(!generateMedia(m_dir.path(), "long.mp4", {.seconds = 20}).isEmpty());
    for (const QString& type : kPictureTypes)
        QVERIFY(!generateMedia(m_dir.path(), "still." + type, {.colour = Qt::blue}).isEmpty());
    for (const char* name : {"text.mp4", "text.jpg"}) {
        QFile text(media(name));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is a note, not a video or a picture.\n");
    }
    // Pictures that open but have not a single frame to show.
    const QString cut = generateMedia(m_dir.path(), "cut.png");
    QVERIFY(!cut.isEmpty());
    QVERIFY(QFile::resize(cut, QFileInfo(cut).size() / 2));
    QVERIFY(!generateOversizedPicture(m_dir.path(), "huge.png").isEmpty());

    // Entries that a file list can hold but that are no single media file.
    QVERIFY(::mkfifo(QFile::encodeName(media("pipe.mp4")).constData(), 0600) == 0);
    QVERIFY(QFile::link("/dev/zero", media("zero.mp4")));
    QVERIFY(QDir(m_dir.path()).mkdir("folder.mp4"));
    // The folder holds a real clip, so the folder row can show that nothing inside it gets played
    // after the folder has failed.
    QVERIFY(QFile::copy(media("clip.mp4"), media("folder.mp4/inside.mp4")));
    // Both playlists name long.mp4, which plays fine, so a player that followed the list instead
    // of failing would show up as an extra item.
    for (const char* list : {"list.m3u", "list.mp4"}) {
        QFile playlist(media(list));
        QVERIFY(playlist.open(QIODevice::WriteOnly));
        playlist.write("#EXTM3U\n" + QFile::encodeName(media("long.mp4")) + "\n");
    }
}

std::unique_ptr<MediaPlayer> MpvPlayerTest::makePlayer(bool scripted) {
    if (!scripted)
        return std::make_unique<MpvPlayer>(nullptr, MpvPlayer::Output::Headless);
    // Scripted like the generated files.
    auto player = std::make_unique<ScriptedPlayer>();
    for (const QString& type : kVideoTypes)
        player->durations[media("clip." + type)] = 1;
    player->durations[media("long.mp4")] = 20;
    // Only the two entries that stateSequences opens and expects to fail are scripted to fail;
    // missing.mp4 never exists on disk, so the real player fails on it too.
    player->failing << media("missing.mp4") << media("text.mp4");
    return player;
}

void MpvPlayerTest::stateSequences_data() {
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("expected");

    // The expected lists hold raw state numbers; the failure rows' 9, 10, 9, 3 match the
    // Transitioning, Ready, Transitioning, Playing that onlyAPlayableMediaFileIsAnItem checks by
    // name.
    QList<std::tuple<QString, QStringList, QList<int>>> rows;
    for (const QString& type : kVideoTypes)
        rows.append({"natural end " + type,
                     {"open clip." + type, "wait 3", "duration 1", "wait 1"},
                     {9, 3, 8, 1}});
    // Pictures end after kPictureSeconds, which stateSequences sets as the picture duration, so
    // "duration 0.5" is what they report.
    for (const QString& type : kPictureTypes)
        rows.append({"picture end " + type,
                     {"open still." + type, "wait 3", "duration 0.5", "wait 1"},
                     {9, 3, 8, 1}});
    // Each sequence that leaves an old item behind ends by playing another one: the events of
    // the old item would arrive before the new one starts.
    rows.append(
        {"stop", {"open long.mp4", "wait 3", "stop", "open clip.mp4", "wait 3"}, {9, 3, 1, 9, 3}});
    rows.append({"stop a picture",
                 {"open still.png", "wait 3", "stop", "open clip.mp4", "wait 3", "wait 1"},
                 {9, 3, 1, 9, 3, 8, 1}});
    rows.append({"close",
                 {"open long.mp4", "wait 3", "close", "open clip.mp4", "wait 3"},
                 {9, 3, 10, 9, 3}});
    // The two closes together report the same state only once: a close while already in that state
    // adds nothing.
    rows.append({"close when nothing is open, twice",
                 {"close", "close", "open clip.mp4", "wait 3"},
                 {10, 9, 3}});
    rows.append({"new URL while playing",
                 {"open long.mp4", "wait 3", "open clip.mkv", "wait 3", "duration 1", "wait 1"},
                 {9, 3, 9, 3, 8, 1}});
    // Only one 9 is expected: replacing an item that has not yet started playing adds no second
    // report.
    rows.append({"new URL before the first plays",
                 {"open long.mp4", "open clip.webm", "wait 3", "duration 1", "wait 1"},
                 {9, 3, 8, 1}});
    // The end handler opens clip.ogv, so no stop is reported between the first item's end and the
    // second item's start.
    rows.append({"new URL from the handler of the end",
                 {"next-on-end clip.ogv", "open clip.mp4", "wait 3", "wait 1"},
                 {9, 3, 8, 9, 3, 8, 1}});
    rows.append({"handler waits nested while the item plays",
                 {"nest-on-play", "open clip.avi", "wait 1"},
                 {9, 3, 8, 1}});
    // Failing items settle on 10 and may take a full kWaitSeconds; the following open shows that
    // the player still works afterwards.
    rows.append({"missing file",
                 {"open missing.mp4", "wait 10", "open clip.mp4", "wait 3"},
                 {9, 10, 9, 3}});
    rows.append({"text file named .mp4",
                 {"open text.mp4", "wait 10", "open clip.mp4", "wait 3"},
                 {9, 10, 9, 3}});
    rows.append({"pause and resume",
                 {"open long.mp4", "wait 3", "pause", "play", "stop"},
                 {9, 3, 2, 3, 1}});
    // long.mp4 lasts twice kWaitSeconds: it ends within a wait once a seek has taken.
    rows.append({"seek near the end",
                 {"open long.mp4", "wait 3", "seek 19.5", "position>= 19.5", "wait 1"},
                 {9, 3, 8, 1}});
    // A seek while paused takes effect on play: the item then ends within one wait instead of
    // running on for 20 s.
    rows.append({"seek while paused",
                 {"open long.mp4", "wait 3", "pause", "seek 19.5", "play", "wait 1"},
                 {9, 3, 2, 3, 8, 1}});
    rows.append({"play after stop starts again",
                 {"open clip.mp4", "wait 3", "stop", "play", "wait 3", "wait 1"},
                 {9, 3, 1, 9, 3, 8, 1}});
    // Ended within kWaitSeconds, far before the 30 s set first.
    rows.append({"picture duration changed while on show",
                 {"open still.png", "wait 3", "picture-duration 30", "duration 30",
                  "picture-duration 0.2", "wait 1"},
                 {9, 3, 8, 1}});
    // Pausing a picture reports a pause and then playing again, and the picture still ends on its
    // own after play.
    rows.append({"pause a picture",
                 {"open still.jpg", "wait 3", "pause", "play", "wait 1"},
                 {9, 3, 2, 3, 8, 1}});
    // An item made ready while the one before plays starts as any other; one that is not given
    // next, or cannot be opened, changes nothing.
    rows.append({"prepared clip given at the end",
                 {"next-on-end clip.mkv", "open clip.mp4", "prepare clip.mkv", "wait 3", "wait 1",
                  "duration 1"},
                 {9, 3, 8, 9, 3, 8, 1}});
    rows.append({"prepared picture given at the end",
                 {"next-on-end still.png", "open clip.mp4", "prepare still.png", "wait 3",
                  "wait 1", "duration 0.5"},
                 {9, 3, 8, 9, 3, 8, 1}});
    rows.append({"prepared clip given while the item plays",
                 {"open long.mp4", "prepare clip.webm", "wait 3", "open clip.webm", "wait 3",
                  "duration 1", "wait 1"},
                 {9, 3, 9, 3, 8, 1}});
    rows.append({"prepared clip given before the item plays",
                 {"open long.mp4", "prepare clip.webm", "open clip.webm", "wait 3", "wait 1"},
                 {9, 3, 8, 1}});
    rows.append({"another item than the prepared one",
                 {"open long.mp4", "prepare clip.webm", "wait 3", "open clip.ogv", "wait 3",
                  "wait 1", "open clip.webm", "wait 3", "wait 1"},
                 {9, 3, 9, 3, 8, 1, 9, 3, 8, 1}});
    rows.append({"prepared after a stop",
                 {"open long.mp4", "prepare clip.mp4", "wait 3", "stop", "open clip.mp4", "wait 3",
                  "wait 1"},
                 {9, 3, 1, 9, 3, 8, 1}});
    // Preparing a file that cannot be opened does not disturb the item that is playing; the
    // failure is only reported once the file is opened.
    rows.append({"prepared item that cannot be opened",
                 {"open long.mp4", "prepare text.mp4", "wait 3", "open text.mp4", "wait 10"},
                 {9, 3, 9, 10}});
    rows.append({"prepared item paused, then played",
                 {"open long.mp4", "prepare clip.avi", "wait 3", "open clip.avi", "wait 3",
                  "pause", "play", "wait 1"},
                 {9, 3, 9, 3, 2, 3, 8, 1}});

    // Every row runs twice, once as "mpv: name" and once as "scripted: name", so the 35 rows give
    // 70 cases and the double has to meet the same expectations.
    for (bool scripted : {false, true})
        for (const auto& [name, steps, expected] : rows)
            QTest::addRow("%s: %s", scripted ? "scripted" : "mpv", qPrintable(name))
                << scripted << steps << expected;
}

void MpvPlayerTest::stateSequences() {
    QFETCH(bool, scripted);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, expected);
    const auto player = makePlayer(scripted);
    // This matches the "duration 0.5" picture steps and the scripted time it takes for pictures to
    // end.
    player->setPictureDuration(kPictureSeconds);
    // The cast is only made when makePlayer was asked for a scripted player, which is then a
    // ScriptedPlayer.
    PlayerRun run(*player, scripted ? static_cast<ScriptedPlayer*>(player.get()) : nullptr,
                  m_dir.path());
    for (const QString& step : steps) {
        run.run(step);
        // The states seen so far are printed before stopping, since the final compare is never
        // reached after a failed step.
        if (QTest::currentTestFailed())
            qInfo() << "states so far" << run.states;
        QVERIFY(!QTest::currentTestFailed());
    }
    QCOMPARE(run.states, expected);
    // An empty list means that each report matched playState() when it was delivered.
    QCOMPARE(run.mismatches, QList<int>());
}

void MpvPlayerTest::onlyAPlayableMediaFileIsAnItem_data() {
    QTest::addColumn<QString>("name");
    // Each row is an entry that exists in a folder listing or a name, but is not one playable
    // media file.
    for (const char* name : {"missing.mp4", "text.mp4", "pipe.mp4", "zero.mp4", "folder.mp4",
                             "list.m3u", "list.mp4", "text.jpg", "cut.png", "huge.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MpvPlayerTest::onlyAPlayableMediaFileIsAnItem() {
    QFETCH(QString, name);
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    QList<int> states;
    connect(&player, &MediaPlayer::PlayStateChange, this, [&states](int s) { states << s; });
    player.setURL(media(name));
    // A failed entry must settle on Ready within 10 s and give a non-empty reason.
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(PlayStateReady), 10000);
    QVERIFY2(!player.failureReason().isEmpty(), "a failure says why");
    // Nothing that the entry leads to plays after it has failed: the core reports all it does
    // with the entry before it starts the next one.
    player.setURL(media("clip.mp4"));
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    // The reason is cleared once another item plays, so it always describes the current item.
    QVERIFY(player.failureReason().isEmpty());
    // Exactly four reports: anything the failed entry led to (the folder's clip, a playlist's
    // long.mp4) would add states of its own.
    QCOMPARE(states, (QList<int>{PlayStateTransitioning, PlayStateReady, PlayStateTransitioning,
                                 PlayStatePlaying}));
}

void MpvPlayerTest::videoPositionAdvancesOnlyWhilePlaying() {
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    player.setURL(media("long.mp4"));
    // Before playback starts, the position is 0 rather than whatever a previous item left behind.
    QCOMPARE(player.currentPosition(), 0.0);
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    QCOMPARE(player.duration(), 20.0);
    // It waits until more than 0.3 s has passed, so the frozen value checked during the pause is
    // not the start value.
    QTRY_VERIFY(player.currentPosition() > 0.3);
    player.pause();
    const double paused = player.currentPosition();
    QTest::qWait(300); // real display time passes while paused
    QCOMPARE(player.currentPosition(), paused);
    player.play();
    // After resuming, the position moves on from the paused value rather than jumping by the real
    // time that passed during the pause.
    QTRY_VERIFY(player.currentPosition() > paused + 0.2);
}

void MpvPlayerTest::pictureIsTimedByDisplayTime() {
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    player.setPictureDuration(1.0);
    QElapsedTimer shown;
    // Timed from the moment the player says it plays, not from when a poll sees it.
    QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [&shown](int state) {
        // The isValid check keeps the first Playing report; a later one after the pause must not
        // restart the timer.
        if (state == PlayStatePlaying && !shown.isValid())
            shown.start();
    });
    player.setURL(media("still.gif"));
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    QCOMPARE(player.duration(), 1.0);
    QTRY_VERIFY(player.currentPosition() > 0.1);
    player.pause();
    const double paused = player.currentPosition();
    QTest::qWait(400); // real display time passes while paused
    QCOMPARE(player.currentPosition(), paused);
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(PlayStateStopped), 5000);
    // 1 s of display plus the pause.
    QVERIFY2(shown.elapsed() >= 1350, qPrintable(QString::number(shown.elapsed())));
    // Once the picture has stopped, its position goes back to 0.
    QCOMPARE(player.currentPosition(), 0.0);
}

void MpvPlayerTest::animationLoopsForThePictureDurationAndPlaysThroughOnce_data() {
    QTest::addColumn<double>("animationSeconds");
    QTest::addColumn<double>("pictureSeconds");
    QTest::addColumn<double>("duration");
    // A 0.5 s animation with 1.5 s of picture time loops until 1.5 s; a 1 s animation with 0.5 s
    // of picture time still plays its full 1 s.
    QTest::newRow("shorter: looped") << 0.5 << 1.5 << 1.5;
    QTest::newRow("longer: played through") << 1.0 << 0.5 << 1.0;
}

void MpvPlayerTest::animationLoopsForThePictureDurationAndPlaysThroughOnce() {
    QFETCH(double, animationSeconds);
    QFETCH(double, pictureSeconds);
    QFETCH(double, duration);
    // The name includes the length ("animation0.5.gif", "animation1.gif"), so each row writes its
    // own file in the shared folder.
    const QString gif =
        generateMedia(m_dir.path(), QStringLiteral("animation%1.gif").arg(animationSeconds),
                      {.seconds = animationSeconds, .frames = {Qt::red, Qt::blue}});
    QVERIFY(!gif.isEmpty());
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    player.setPictureDuration(pictureSeconds);
    player.setURL(gif);
    QTRY_COMPARE(player.playState(), int(PlayStatePlaying));
    QCOMPARE(player.duration(), duration);
    // Past the shorter of its own run and the picture duration, it plays on.
    const double past = std::min(animationSeconds, pictureSeconds) + 0.2;
    QTRY_VERIFY_WITH_TIMEOUT(
        player.currentPosition() > past || player.playState() != PlayStatePlaying, 10000);
    // The wait also ends if playback stopped; this compare tells a stop apart from having reached
    // past.
    QCOMPARE(player.playState(), int(PlayStatePlaying));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(PlayStateStopped), 10000);
}

void MpvPlayerTest::clickOnThePictureButNotOnTheBar() {
    QWidget window;
    auto* player = new MpvPlayer(&window, MpvPlayer::Output::Headless);
    player->setGeometry(0, 0, 320, 240);
    window.resize(320, 240);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(player, &MediaPlayer::Click);
    // Only a left click on the picture emits Click; the right click and the left click on the bar
    // leave the count at 1.
    QTest::mouseClick(player, Qt::LeftButton, {}, QPoint(160, 60));
    QCOMPARE(clicks.count(), 1);
    QTest::mouseClick(player, Qt::RightButton, {}, QPoint(160, 60));
    QCOMPARE(clicks.count(), 1);
    // The bar is visible with the default UI mode, which the click on its centre depends on.
    auto* bar = player->findChild<TransportBar*>();
    QVERIFY(bar && bar->isVisible());
    QTest::mouseClick(player, Qt::LeftButton, {}, bar->geometry().center());
    QCOMPARE(clicks.count(), 1);
}

namespace {

// Records, in order, every key that reaches the window, including keys that a child passes on.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

void MpvPlayerTest::keysReachTheWindow() {
    KeyRecorder window;
    auto* player = new MpvPlayer(&window, MpvPlayer::Output::Headless);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    player->setURL(media("long.mp4"));
    QTRY_COMPARE(player->playState(), int(PlayStatePlaying));
    // None of the player's controls can take the focus from the window, by tab or by click.
    for (QWidget* child : player->findChildren<QWidget*>())
        QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    // And the player, given the focus, passes on the keys that a player would take.
    player->setFocus();
    const QList<int> keys = {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right, Qt::Key_X, Qt::Key_Escape};
    for (int key : keys)
        QTest::keyClick(player, Qt::Key(key));
    // All five keys reach the window in order, including Space and the arrows, which the player
    // passes on instead of using.
    QCOMPARE(window.keys, keys);
    // Still playing, which shows that Space did not pause the player on its way to the window.
    QCOMPARE(player->playState(), int(PlayStatePlaying));
}

void MpvPlayerTest::transportBarFollowsUiMode() {
    MpvPlayer player(nullptr, MpvPlayer::Output::Headless);
    auto* bar = player.findChild<TransportBar*>();
    QVERIFY(bar);
    // The player is never shown, so visibility relative to the player is checked instead of
    // isVisible.
    QVERIFY(bar->isVisibleTo(&player));
    player.setUiMode("none");
    QVERIFY(!bar->isVisibleTo(&player));
    player.setUiMode("full");
    QVERIFY(bar->isVisibleTo(&player));
}

void MpvPlayerTest::decoderComplaintsStayOffStderr() {
    // Stderr is captured before either core exists, so whatever they write while starting up is
    // caught as well.
    CapturedStderr captured;
    // The first core takes the decoders' messages of every core while it lives.
    auto first = std::make_unique<MpvPlayer>(nullptr, MpvPlayer::Output::Headless);
    MpvPlayer second(nullptr, MpvPlayer::Output::Headless);
    // The first core is destroyed before the second opens anything, so its messages after that
    // point go through the second core's handling.
    first.reset();
    // Both entries make the decoders complain; each one is followed until it settles as failed or
    // done.
    for (const char* name : {"text.jpg", "huge.png"}) {
        second.setURL(media(name));
        QTRY_VERIFY_WITH_TIMEOUT(
            second.playState() == PlayStateReady || second.playState() == PlayStateStopped, 10000);
    }
    // Converting to QString means that a failure prints the captured text itself.
    QCOMPARE(QString::fromLocal8Bit(captured.text()), QString());
}

int main(int argc, char** argv) {
    // QApplication rather than a core application, because the tests create widgets and windows.
    QApplication app(argc, argv);
    // Set after QApplication, whose construction may set the locale from the environment; libmpv
    // requires the numeric locale to be "C".
    std::setlocale(LC_NUMERIC, "C");
    MpvPlayerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mpv_player_test.moc"
