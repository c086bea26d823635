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

// The most items a looping show in which every item fails can open in `elapsedMs`: each window
// tries the whole play list, then waits 1 s, 2 s, 4 s, 8 s and then 10 s before each pass (and a
// coarse timer may end a wait a little early).
qsizetype mostAttempts(qsizetype items, int windows, qint64 elapsedMs) {
    qsizetype passes = 1;
    qint64 wait = 1000;
    for (qint64 waited = wait; waited * 9 / 10 <= elapsedMs; waited += wait) {
        ++passes;
        wait = std::min<qint64>(wait * 2, 10000);
    }
    return passes * items * windows;
}

// Whatever went wrong, no window plays on into the next test.
void unloadAll(const QList<PlayerWindow*>& windows) {
    for (PlayerWindow* window : windows)
        window->unload();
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
    bool runLoopingShow(ShowFixture& show);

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

// A looping, muted show in the sizeable window, served until it ends; false when it has not
// ended within a minute (it is then ended).
bool ShowReliabilityTest::runLoopingShow(ShowFixture& show) {
    show.options.setMode(2);
    show.options.loopTicked = true;
    show.options.muteTicked = true;
    if (show.start(60000))
        return true;
    unloadAll(show.controller->loadedWindows());
    return false;
}

void ShowReliabilityTest::loopingShowOfUnplayableItemsWaitsAndPicksUpAgain() {
    ShowFixture show(unplayable(), headlessPlayer);
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    struct {
        qsizetype opened = 0;
        QStringList warned;
        double cpuSeconds = 0;
        bool cameBack = false;
    } seen;
    const double cpuAtStart = processCpuSeconds();
    QTimer::singleShot(2800, &show.owner, [&] {
        seen.opened = show.opened.size();
        seen.warned = warnings.lines;
        seen.cpuSeconds = processCpuSeconds() - cpuAtStart;
        // The stick is plugged in again.
        QVERIFY(QFile::copy(m_clip, media("missing.mp4")));
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &show.owner, [&] {
        const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
        if (windows.isEmpty() || windows[0]->player->playState() != PlayStatePlaying)
            return;
        seen.cameBack = windows[0]->player->URL() == media("missing.mp4");
        windows[0]->unload();
    });
    poll.start(50);
    QVERIFY(runLoopingShow(show));
    QFile::remove(media("missing.mp4"));

    // At most two passes of four by then: the third waits 1 s and then 2 s; without the waits
    // the show retries many times a second.
    QVERIFY2(seen.opened >= 4 && seen.opened <= 8, qPrintable(QString::number(seen.opened)));
    QVERIFY2(seen.cpuSeconds < 1.0, qPrintable(QString::number(seen.cpuSeconds)));
    for (const QString& path : unplayable()) {
        const qsizetype logged = seen.warned.filter("Cannot play " + path + ":").size();
        QVERIFY2(logged >= 1 && logged <= 2,
                 qPrintable(path + QStringLiteral(" logged %1 times").arg(logged)));
    }
    QVERIFY(seen.cameBack);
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
    ShowFixture show(pictures, headlessPlayer);
    LoggedWarnings warnings; // after the fixture, which keeps a message handler of its own
    show.options.setMode(mode);
    show.options.windowCountBox = QString::number(windows);
    show.options.loopTicked = true;
    show.options.muteTicked = true;
    const auto failuresLogged = [&] { return warnings.lines.filter("Cannot play ").size(); };
    QElapsedTimer sinceStart;
    sinceStart.start();
    show.controller->startSlideshow();
    // Two passes in each window, with a wait between them.
    bool spinning = false;
    const bool twoPasses = QTest::qWaitFor(
        [&] {
            spinning =
                show.opened.size() > mostAttempts(pictures.size(), windows, sinceStart.elapsed());
            return spinning || failuresLogged() >= 2 * pictures.size() * windows;
        },
        60000);
    const qsizetype opened = show.opened.size();
    const qsizetype logged = failuresLogged();
    unloadAll(show.controller->loadedWindows());

    QVERIFY2(
        !spinning,
        qPrintable(
            QStringLiteral("%1 pictures opened in %2 ms").arg(opened).arg(sinceStart.elapsed())));
    QVERIFY2(twoPasses, qPrintable(warnings.lines.join('\n')));
    // One line for each failed opening (one may be under way). The windows of a wall share the
    // in-order position, so a slow window's pass may meet a path twice, which it logs once.
    QVERIFY2(logged <= opened && (windows > 1 || logged >= opened - 1),
             qPrintable(QStringLiteral("%1 lines for %2 openings").arg(logged).arg(opened)));
    for (const QString& path : pictures)
        QVERIFY2(!warnings.lines
                      .filter(QRegularExpression("^Cannot play " +
                                                 QRegularExpression::escape(path) + ": .+"))
                      .isEmpty(),
                 qPrintable(path + " was not logged with a reason"));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

void ShowReliabilityTest::escapeEndsAShowThatWaits() {
    ShowFixture show(unplayable(), headlessPlayer);
    QElapsedTimer sinceEscape;
    // Early in the 2 s wait after the second pass.
    QTimer::singleShot(1600, &show.owner, [&] {
        const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
        QCOMPARE(windows.size(), 1);
        sinceEscape.start();
        QTest::keyClick(windows[0], Qt::Key_Escape);
    });
    QVERIFY(runLoopingShow(show));
    QVERIFY(sinceEscape.isValid());
    // Not at the end of the wait, over a second later.
    QVERIFY2(sinceEscape.elapsed() < 1200, qPrintable(QString::number(sinceEscape.elapsed())));
    QVERIFY(show.loadedWindows("Form4").isEmpty());
}

void ShowReliabilityTest::escapeStopsAWindowOfAWallThatWaits() {
    ShowFixture show(unplayable(), headlessPlayer);
    show.options.setMode(3);
    show.options.windowCountBox = "1";
    show.options.loopTicked = true;
    show.start();
    const QList<PlayerWindow*> windows = show.loadedWindows("Form4");
    QCOMPARE(windows.size(), 1);
    // Well inside the wait after the second pass.
    QTest::qWait(2500);
    QTest::keyClick(windows[0], Qt::Key_Escape);
    const qsizetype openedBefore = show.opened.size();
    // Past the end of that wait: the window stays closed to new items, as after any ESC.
    QTest::qWait(3000);
    QCOMPARE(show.opened.size(), openedBefore);
    windows[0]->unload();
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
    QTest::addColumn<int>("fewestOpened");
    QTest::addColumn<int>("mostOpened");
    // A second at least: two or three pictures in 2.5 s.
    QTest::newRow("zero") << "0" << 2 << 3;
    QTest::newRow("below zero") << "-3" << 2 << 3;
    QTest::newRow("below a second") << "0.4" << 2 << 3;
    // Beyond what one timer can wait for.
    QTest::newRow("years") << "1e9" << 1 << 1;
}

void ShowReliabilityTest::noPictureTimeMakesAShowRace() {
    QFETCH(QString, pictureTime);
    QFETCH(int, fewestOpened);
    QFETCH(int, mostOpened);
    ShowFixture show(m_pictures, headlessPlayer);
    show.options.pictureTimeBox = pictureTime;
    QTimer::singleShot(2500, &show.owner, [&show] { unloadAll(show.loadedWindows("Form4")); });
    const double cpuAtStart = processCpuSeconds();
    QVERIFY(runLoopingShow(show));
    const double cpuSeconds = processCpuSeconds() - cpuAtStart;

    QVERIFY2(show.opened.size() >= fewestOpened && show.opened.size() <= mostOpened,
             qPrintable(QString::number(show.opened.size())));
    QVERIFY2(cpuSeconds < 1.0, qPrintable(QString::number(cpuSeconds)));
    QVERIFY(show.dialogs.boxes.isEmpty());
}

QTEST_MAIN(ShowReliabilityTest)
#include "show_reliability_test.moc"
