// A locked single-window show on a real display with libmpv players: the password dialog that a
// click opens over it does not hold the show. While the dialog waits for its answer the current
// clip ends and the next one starts.
#include "GeneratedMedia.h"
#include "MainWindowFixture.h"
#include "PasswordScript.h"
#include "medialist/MediaListController.h"
#include "platform/ControlValues.h"
#include "platform/ListView.h"
#include "playback/MpvPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/ShowState.h"
#include "slideshow/SlideshowController.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <clocale>

class DialogDuringShowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nextItemStartsWhileTheDialogIsOpen_data();
    void nextItemStartsWhileTheDialogIsOpen();

private:
    QTemporaryDir m_media;
    QStringList m_clips;
};

void DialogDuringShowTest::initTestCase() {
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    m_clips = {generateMedia(m_media.path(), "c1.mp4", {.seconds = 1.5, .colour = Qt::red}),
               generateMedia(m_media.path(), "c2.mp4", {.seconds = 1.5, .colour = Qt::green}),
               generateMedia(m_media.path(), "c3.mp4", {.seconds = 1.5, .colour = Qt::blue})};
    for (const QString& clip : m_clips)
        QVERIFY(!clip.isEmpty());
}

void DialogDuringShowTest::nextItemStartsWhileTheDialogIsOpen_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("fullscreen") << 1;
    QTest::newRow("sizeable") << 2;
}

void DialogDuringShowTest::nextItemStartsWhileTheDialogIsOpen() {
    QFETCH(int, mode);
    MainWindowFixture fx;
    QStringList started; // each clip as it began to play
    fx.createPlayer = [&started](QWidget* parent) {
        auto* player = new MpvPlayer(parent);
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [&started, player](int s) {
            if (s == PlayStatePlaying)
                started << player->URL();
        });
        return player;
    };
    MainWindow& form = fx.load();
    form.fileList->addItems(m_clips);
    form.mediaLists().rebuildPlayList();
    SetOptionValue(mode == 1 ? form.fullscreenModeOption : form.sizeableModeOption, true);
    SetOptionValue(form.inOrderOption, true);
    SetCheckValue(form.muteCheck, 1);
    for (QCheckBox* box : {form.randomStartCheck, form.loopCheck, form.playLengthCheck})
        SetCheckValue(box, 0);
    SetPasswordLock(fx.settings(), QStringLiteral("1"), QStringLiteral("pw"));
    form.show();

    form.startButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);
    const QList<PlayerWindow*> windows = form.slideshow().loadedWindows();
    QCOMPARE(windows.size(), 1);
    QPointer<MediaPlayer> player = windows[0]->player;
    QCOMPARE(player->URL(), m_clips[0]);

    bool passwordDialog = false;
    bool modal = false;
    QString openOver;      // the clip that played when the dialog opened
    QString nextWhileOpen; // the clip that then began to play while the dialog stayed open
    bool openUntilCancelled = false;
    fx.dialogs.whileModal = [&](QDialog& dialog) {
        auto* asked = qobject_cast<PasswordDialog*>(&dialog);
        passwordDialog = asked != nullptr;
        modal = dialog.isModal();
        openOver = player ? player->URL() : QString();
        const auto movedOn = [&] {
            return player && player->URL() != openOver && player->playState() == PlayStatePlaying;
        };
        // Well below the dialog's own wait of 30 s, after which it would close by itself.
        if (QTest::qWaitFor(movedOn, 15000))
            nextWhileOpen = player->URL();
        openUntilCancelled = dialog.isVisible();
        if (asked)
            asked->cancelButton->click();
    };
    QTest::mouseClick(player, Qt::LeftButton);

    QVERIFY(passwordDialog);
    QVERIFY(modal);
    QCOMPARE(fx.dialogs.modals.size(), 1);
    QCOMPARE(openOver, m_clips[0]);
    QVERIFY2(!nextWhileOpen.isEmpty(), "the show held still while the dialog was open");
    QCOMPARE(nextWhileOpen, m_clips[1]);
    QVERIFY(openUntilCancelled);
    // Cancelled, the dialog stops nothing: the show plays on to its end.
    QVERIFY(!form.slideshow().lastShowState()->stopRequested);
    QTRY_VERIFY_WITH_TIMEOUT(!form.slideshow().isSingleWindowShowRunning(), 20000);
    QCOMPARE(started, m_clips);
    QVERIFY(fx.dialogs.boxes.isEmpty());
}

QTEST_MAIN(DialogDuringShowTest)
#include "dialog_during_show_xvfb_test.moc"
