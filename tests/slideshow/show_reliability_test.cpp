// A show through the libmpv player (headless) when nothing in it can be played, and when the
// lock is switched on while it runs.
#include "GeneratedMedia.h"
#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "ShowFixture.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "playback/MpvPlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <clocale>
#include <ctime>
#include <sys/stat.h>

namespace {

// Every warning logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() {
        current() = this;
        m_previous = qInstallMessageHandler(&LoggedWarnings::handle);
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines;

private:
    static LoggedWarnings*& current() {
        static LoggedWarnings* log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        LoggedWarnings* log = current();
        if (type == QtWarningMsg)
            log->lines << text;
        if (log->m_previous)
            log->m_previous(type, context, text);
    }
    QtMessageHandler m_previous = nullptr;
};

double processCpuSeconds() {
    return double(std::clock()) / CLOCKS_PER_SEC;
}

MediaPlayer* headlessPlayer(QWidget* parent) {
    return new MpvPlayer(parent, MpvPlayer::Output::Headless);
}

// The sizeable windows among them.
QList<PlayerWindow*> sizeableWindows(const QList<PlayerWindow*>& windows) {
    QList<PlayerWindow*> found;
    for (PlayerWindow* window : windows)
        if (window->objectName() == QLatin1String("Form4"))
            found << window;
    return found;
}

// Every item each player was given and every item it gave up, with the time and the process's
// CPU time of each moment, taken as the player reports it, before the show hears of it.
class AttemptLog {
public:
    struct Moment {
        QString path;
        bool failed = false; // else opened
        qint64 ms = 0;
        double cpuSeconds = 0;
    };
    QList<QList<Moment>> players; // in the order the players were made

    AttemptLog() { m_clock.start(); }

    MediaPlayer* makePlayer(QWidget* parent) {
        MediaPlayer* player = headlessPlayer(parent);
        const qsizetype index = players.size();
        players.append(QList<Moment>());
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [=, this](int state) {
            const bool failed = state == PlayStateReady && !player->failureReason().isEmpty();
            if (failed || state == PlayStateTransitioning)
                players[index].append(
                    {player->URL(), failed, m_clock.elapsed(), processCpuSeconds()});
        });
        return player;
    }

    // This moment, as a moment of no player.
    Moment now() const { return {QString(), false, m_clock.elapsed(), processCpuSeconds()}; }

    qsizetype failures(const QString& path) const {
        qsizetype count = 0;
        for (const QList<Moment>& moments : players)
            for (const Moment& moment : moments)
                count += moment.failed && moment.path == path;
        return count;
    }
    // Whether every player has given up `count` items.
    bool eachFailed(qsizetype count, qsizetype playerCount) const {
        if (players.size() < playerCount)
            return false;
        return std::all_of(players.cbegin(), players.cend(), [count](const QList<Moment>& moments) {
            return std::count_if(moments.cbegin(), moments.cend(),
                                 [](const Moment& moment) { return moment.failed; }) >= count;
        });
    }

    // The lines the show logs about the failures: one for each path in each pass of `items`
    // failures in a player.
    qsizetype logLines(qsizetype items) const {
        qsizetype lines = 0;
        for (const QList<Moment>& moments : players) {
            QSet<QString> inPass;
            qsizetype failed = 0;
            for (const Moment& moment : moments) {
                if (!moment.failed)
                    continue;
                if (!inPass.contains(moment.path)) {
                    inPass.insert(moment.path);
                    ++lines;
                }
                if (++failed % items == 0)
                    inPass.clear();
            }
        }
        return lines;
    }

    // A player's rest after a pass of failures: from the last failure to the next opening.
    struct Rest {
        qsizetype player = 0;
        qsizetype pass = 0;
        qint64 ms = 0;
        double cpuSeconds = 0;
        QString text() const {
            return QStringLiteral("player %1, after pass %2: %3 ms rest, %4 s CPU")
                .arg(player)
                .arg(pass)
                .arg(ms)
                .arg(cpuSeconds);
        }
    };
    // The rests after each pass of `items` failures.
    QList<Rest> rests(qsizetype items) const {
        QList<Rest> found;
        for (qsizetype player = 0; player < players.size(); ++player) {
            const QList<Moment>& moments = players[player];
            qsizetype failed = 0;
            for (qsizetype k = 0; k + 1 < moments.size(); ++k) {
                if (moments[k].failed && ++failed % items == 0)
                    found.append({player, failed / items, moments[k + 1].ms - moments[k].ms,
                                  moments[k + 1].cpuSeconds - moments[k].cpuSeconds});
            }
        }
        return found;
    }

private:
    QElapsedTimer m_clock;
};

// The rests shorter than `waits` make them (less what a coarse timer may cut off).
QStringList shortRests(const QList<AttemptLog::Rest>& rests, const BackoffWaits& waits) {
    QStringList faults;
    for (const AttemptLog::Rest& rest : rests) {
        std::chrono::milliseconds due = waits.first;
        for (qsizetype pass = 1; pass < rest.pass; ++pass)
            due = std::min(due * 2, waits.longest);
        if (rest.ms < due.count() * 9 / 10)
            faults << rest.text();
    }
    return faults;
}

qsizetype failuresLogged(const LoggedWarnings& warnings) {
    return warnings.lines.filter(QStringLiteral("Cannot play ")).size();
}

// Serves events until `span` from now has passed, and with it every timer that was due before:
// timers fire in the order they fall due, however late a loaded machine runs them.
bool servePast(std::chrono::milliseconds span) {
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    end.start(span);
    return QTest::qWaitFor([&end] { return !end.isActive(); }, int(span.count()) + 60000);
}

// Whatever went wrong, no window plays on into the next test.
void unloadAll(const QList<PlayerWindow*>& windows) {
    for (PlayerWindow* window : windows)
        window->unload();
}

// Ends a single-window show from outside, as when its window goes: whether it is over.
bool endShow(ShowFixture& show) {
    unloadAll(show.controller->loadedWindows());
    return QTest::qWaitFor([&show] { return !show.controller->isSingleWindowShowRunning(); },
                           60000);
}

} // namespace

class ShowReliabilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopingShowOfUnplayableItemsWaitsAndPicksUpAgain();
    void loopingShowOfUndecodablePicturesBacksOff_data();
    void loopingShowOfUndecodablePicturesBacksOff();
    void escapeEndsAShowThatWaits();
    void escapeStopsAWindowOfAWallThatWaits();
    void lockSwitchedOnDuringAShowLocksTheMainWindow();
    void noPictureTimeMakesAShowRace_data();
    void noPictureTimeMakesAShowRace();

private:
    QString media(const QString& name) const { return m_dir.path() + '/' + name; }
    QStringList unplayable() const {
        return {media("missing.mp4"), media("text.mp4"), media("pipe.mp4"), media("folder.mp4")};
    }
    void startLoopingShow(ShowFixture& show);

    QTemporaryDir m_dir;
    QString m_clip;
    QStringList m_pictures;
    QStringList m_undecodablePictures;
};

void ShowReliabilityTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_dir.isValid());
    m_clip = generateMedia(m_dir.path(), "clip.mp4", {.seconds = 30});
    QVERIFY(!m_clip.isEmpty());
    m_pictures = {generateMedia(m_dir.path(), "one.png"), generateMedia(m_dir.path(), "two.png")};
    QVERIFY(!m_pictures.contains(QString()));
    QFile text(media("text.mp4"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("This is a note, not a video.\n");
    QVERIFY(::mkfifo(QFile::encodeName(media("pipe.mp4")).constData(), 0600) == 0);
    QVERIFY(QDir(m_dir.path()).mkdir("folder.mp4"));

    QFile note(media("note.jpg"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("This is a note, not a picture.\n");
    const QString cut = generateMedia(m_dir.path(), "cut.png");
    QVERIFY(!cut.isEmpty());
    QVERIFY(QFile::resize(cut, QFileInfo(cut).size() / 2));
    m_undecodablePictures = {note.fileName(), cut,
                             generateOversizedPicture(m_dir.path(), "huge.png")};
    QVERIFY(!m_undecodablePictures.contains(QString()));
}

// Starts a looping, muted show in the sizeable window.
void ShowReliabilityTest::startLoopingShow(ShowFixture& show) {
    show.options.setMode(2);
    show.options.loopTicked = true;
    show.options.muteTicked = true;
    show.controller->startSlideshow();
}

void ShowReliabilityTest::loopingShowOfUnplayableItemsWaitsAndPicksUpAgain() {
    const QStringList paths = unplayable();
    AttemptLog attempts;
    ShowFixture show(paths, [&attempts](QWidget* parent) { return attempts.makePlayer(parent); });
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    startLoopingShow(show);
    // Two whole passes fail, with a rest after each.
    const bool twoPasses =
        QTest::qWaitFor([&] { return attempts.eachFailed(2 * paths.size(), 1); }, 60000);
    // The stick is plugged in again.
    QVERIFY(QFile::copy(m_clip, media("missing.mp4")));
    QString playing;
    const bool cameBack = QTest::qWaitFor(
        [&] {
            const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
            if (!windows.isEmpty() && windows[0]->player->playState() == PlayStatePlaying)
                playing = windows[0]->player->URL();
            return !playing.isEmpty();
        },
        60000);
    QVERIFY(endShow(show));
    QFile::remove(media("missing.mp4"));

    QVERIFY(twoPasses);
    QVERIFY(cameBack);
    QCOMPARE(playing, media("missing.mp4"));
    // Without the rests the show retries many times a second.
    const QList<AttemptLog::Rest> rests = attempts.rests(paths.size());
    QVERIFY(rests.size() >= 2);
    const QStringList faults = shortRests(rests, ShowFixture::kShortFailureWaits);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // A rest takes no CPU time.
    for (const AttemptLog::Rest& rest : rests)
        QVERIFY2(rest.cpuSeconds * 1000 < rest.ms / 2.0, qPrintable(rest.text()));
    // Each failure is logged once, with its reason.
    for (const QString& path : paths) {
        const qsizetype logged = warnings.lines.filter("Cannot play " + path + ": ").size();
        QVERIFY2(logged == attempts.failures(path),
                 qPrintable(path + QStringLiteral(" logged %1 times for %2 failures")
                                       .arg(logged)
                                       .arg(attempts.failures(path))));
    }
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void ShowReliabilityTest::loopingShowOfUndecodablePicturesBacksOff_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("windows");
    QTest::newRow("sizeable") << 2 << 1;
    QTest::newRow("wall of two") << 3 << 2;
}

void ShowReliabilityTest::loopingShowOfUndecodablePicturesBacksOff() {
    QFETCH(int, mode);
    QFETCH(int, windows);
    const QStringList& pictures = m_undecodablePictures;
    AttemptLog attempts;
    ShowFixture show(pictures,
                     [&attempts](QWidget* parent) { return attempts.makePlayer(parent); });
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    show.options.setMode(mode);
    show.options.windowCountBox = QString::number(windows);
    show.options.loopTicked = true;
    show.options.muteTicked = true;
    show.controller->startSlideshow();
    // Two passes in each window, with a rest between them.
    const bool twoPasses =
        QTest::qWaitFor([&] { return attempts.eachFailed(2 * pictures.size(), windows); }, 60000);
    const qsizetype lines = attempts.logLines(pictures.size());
    const qsizetype logged = failuresLogged(warnings);
    unloadAll(show.controller->loadedWindows());

    QVERIFY2(twoPasses, qPrintable(warnings.lines.join('\n')));
    const QList<AttemptLog::Rest> rests = attempts.rests(pictures.size());
    QVERIFY(rests.size() >= windows);
    const QStringList faults = shortRests(rests, ShowFixture::kShortFailureWaits);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // One line for each path failed in a pass (the show may not have heard of the last failure
    // in each window); the windows share the play list, so a window's pass can meet a path
    // twice.
    QVERIFY2(logged <= lines && logged >= lines - windows,
             qPrintable(
                 QStringLiteral("%1 lines for %2 paths failed in a pass").arg(logged).arg(lines)));
    for (const QString& path : pictures)
        QVERIFY2(!warnings.lines
                      .filter(QRegularExpression("^Cannot play " +
                                                 QRegularExpression::escape(path) + ": .+"))
                      .isEmpty(),
                 qPrintable(path + " was not logged with a reason"));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void ShowReliabilityTest::escapeEndsAShowThatWaits() {
    // A rest far longer than the test waits for the show to end.
    const std::chrono::minutes longRest(10);
    ShowFixture show(unplayable(), headlessPlayer, BackoffWaits{longRest, longRest});
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    startLoopingShow(show);
    const bool resting =
        QTest::qWaitFor([&] { return failuresLogged(warnings) >= unplayable().size(); }, 60000);
    const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
    if (!resting || windows.size() != 1)
        endShow(show);
    QVERIFY(resting);
    QCOMPARE(windows.size(), 1);
    QCOMPARE(show.opened.size(), unplayable().size());
    QTest::keyClick(windows[0], Qt::Key_Escape);
    // Ended by the key: the rest has minutes to go.
    const bool ended =
        QTest::qWaitFor([&] { return !show.controller->isSingleWindowShowRunning(); }, 60000);
    if (!ended)
        endShow(show);
    QVERIFY(ended);
    QVERIFY(show.loadedWindows("Form4").isEmpty());
    QCOMPARE(show.opened.size(), unplayable().size());
}

void ShowReliabilityTest::escapeStopsAWindowOfAWallThatWaits() {
    ShowFixture show(unplayable(), headlessPlayer);
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    show.options.setMode(3);
    show.options.windowCountBox = "1";
    show.options.loopTicked = true;
    show.start();
    const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
    QCOMPARE(windows.size(), 1);
    // In the rest after the first pass.
    const bool resting =
        QTest::qWaitFor([&] { return failuresLogged(warnings) >= unplayable().size(); }, 60000);
    QTest::keyClick(windows[0], Qt::Key_Escape);
    const qsizetype openedBefore = show.opened.size();
    // Past the end of that rest: the window stays closed to new items, as after any ESC.
    const bool served = servePast(2 * ShowFixture::kShortFailureWaits.first);
    windows[0]->unload();
    QVERIFY(resting);
    QVERIFY(served);
    QCOMPARE(show.opened.size(), openedBefore);
}

void ShowReliabilityTest::lockSwitchedOnDuringAShowLocksTheMainWindow() {
    MainWindowFixture fx;
    fx.createPlayer = headlessPlayer;
    MainWindow& form = fx.load();
    form.fileList->addItems({m_clip});
    form.mediaLists().rebuildPlayList();
    form.sizeableModeOption->setChecked(true);
    form.inOrderOption->setChecked(true);
    form.loopCheck->setChecked(true);
    form.muteCheck->setChecked(true);
    form.playLengthCheck->setChecked(false);
    form.randomStartCheck->setChecked(false);
    AnswerPassword(fx.dialogs, QString());
    struct {
        bool lockedAtOnce = false, stillTicked = false, showOn = false;
    } seen;
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
        const QList<PlayerWindow*> windows = sizeableWindows(form.slideshow().loadedWindows());
        if (acted || windows.isEmpty() || windows[0]->player->playState() != PlayStatePlaying)
            return;
        acted = true;
        QTest::mouseClick(form.passwordCheck, Qt::LeftButton);
        seen.lockedAtOnce = !form.passwordFrame->isEnabled() && !form.startButton->isEnabled();
        // A second click would untick it and end the show without the password.
        QTest::mouseClick(form.passwordCheck, Qt::LeftButton);
        seen.stillTicked = form.passwordCheck->isChecked();
        seen.showOn = windows[0]->isLoaded() && fx.dialogs.modals.isEmpty();
        // The (empty) password ends the show.
        QTest::keyClick(windows[0], Qt::Key_Escape);
    });
    poll.start(50);
    form.startButton->click();
    const bool ended =
        QTest::qWaitFor([&] { return !form.slideshow().isSingleWindowShowRunning(); }, 60000);
    if (!ended)
        unloadAll(form.slideshow().loadedWindows());
    QVERIFY(ended);

    QVERIFY(seen.lockedAtOnce);
    QVERIFY(seen.stillTicked);
    QVERIFY(seen.showOn);
    QCOMPARE(fx.dialogs.modals.size(), 1);
    QVERIFY(sizeableWindows(form.slideshow().loadedWindows()).isEmpty());
    QTRY_VERIFY(form.startButton->isEnabled());
}

void ShowReliabilityTest::noPictureTimeMakesAShowRace_data() {
    QTest::addColumn<QString>("pictureTime");
    QTest::addColumn<bool>("endless");
    // A second at least.
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("below zero") << "-3" << false;
    QTest::newRow("below a second") << "0.4" << false;
    // Beyond what one timer can wait for: the first picture stays.
    QTest::newRow("years") << "1e9" << true;
}

void ShowReliabilityTest::noPictureTimeMakesAShowRace() {
    QFETCH(QString, pictureTime);
    QFETCH(bool, endless);
    AttemptLog attempts;
    ShowFixture show(m_pictures,
                     [&attempts](QWidget* parent) { return attempts.makePlayer(parent); });
    show.options.pictureTimeBox = pictureTime;
    startLoopingShow(show);
    const auto opened = [&attempts] { return attempts.players.value(0); };
    bool seen = false;
    if (endless) {
        // Longer than the shortest picture time, in which a wrapped timer would end it.
        seen = QTest::qWaitFor(
                   [&] {
                       const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
                       return !windows.isEmpty() &&
                              windows[0]->player->playState() == PlayStatePlaying;
                   },
                   60000) &&
               servePast(std::chrono::milliseconds(1500));
    } else {
        seen = QTest::qWaitFor([&] { return opened().size() >= 3; }, 60000);
    }
    const QList<AttemptLog::Moment> moments = opened();
    const AttemptLog::Moment last = endless ? attempts.now() : moments.value(2);
    QVERIFY(endShow(show));

    QVERIFY(seen);
    if (endless)
        QCOMPARE(moments.size(), 1);
    for (qsizetype k = 1; k < 3 && !endless; ++k)
        QVERIFY2(moments[k].ms - moments[k - 1].ms >= 900,
                 qPrintable(QStringLiteral("picture %1 shown for %2 ms")
                                .arg(k)
                                .arg(moments[k].ms - moments[k - 1].ms)));
    const double cpuSeconds = last.cpuSeconds - moments[0].cpuSeconds;
    const qint64 elapsedMs = last.ms - moments[0].ms;
    QVERIFY2(cpuSeconds * 1000 < elapsedMs / 2.0,
             qPrintable(QStringLiteral("%1 s CPU in %2 ms").arg(cpuSeconds).arg(elapsedMs)));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

QTEST_MAIN(ShowReliabilityTest)
#include "show_reliability_test.moc"
