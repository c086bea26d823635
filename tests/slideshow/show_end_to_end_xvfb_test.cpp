// A short real show: three one-second clips listed in the main window, played through the
// libmpv player on a real display, in each play mode, in order, until the windows close by
// themselves.
#include "GeneratedMedia.h"
#include "MainWindowFixture.h"
#include "medialist/MediaListController.h"
#include "platform/ListView.h"
#include "playback/MpvPlayer.h"
#include "player/PlayerWindow.h"
#include "slideshow/SlideshowController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <clocale>

class ShowEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void playsThreeClipsInOrder_data();
    void playsThreeClipsInOrder();

private:
    QTemporaryDir m_media;
    QStringList m_clips;
};

void ShowEndToEndTest::initTestCase() {
    // libmpv needs the C numeric locale, which QApplication's start-up can change from it.
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    // Each clip gets its own colour and a length of one second.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        m_clips << generateMedia(m_media.path(), QStringLiteral("clip%1.mp4").arg(i + 1),
                                 {.seconds = 1, .colour = colours[i]});
        QVERIFY(!m_clips.last().isEmpty());
    }
}

void ShowEndToEndTest::playsThreeClipsInOrder_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("fullscreen") << 1;
    QTest::newRow("sizeable") << 2;
    QTest::newRow("several windows") << 3;
}

void ShowEndToEndTest::playsThreeClipsInOrder() {
    QFETCH(int, mode);
    // Each player, in the order the windows made them: what it played through to the end.
    QList<QStringList> ended;
    MainWindowFixture fx;
    // The index is taken when the player is made, so each player writes only its own list,
    // whatever order items end in.
    fx.createPlayer = [&ended](QWidget* parent) {
        auto* player = new MpvPlayer(parent);
        const qsizetype index = ended.size();
        ended.append(QStringList());
        QObject::connect(player, &MediaPlayer::PlayStateChange, player,
                         [&ended, player, index](int s) {
                             if (s == PlayStateMediaEnded)
                                 ended[index] << player->URL();
                         });
        return player;
    };
    MainWindow& form = fx.load();
    form.fileList->addItems(m_clips);
    form.mediaLists().rebuildPlayList();
    QRadioButton* modes[] = {form.fullscreenModeOption, form.sizeableModeOption,
                             form.severalWindowsModeOption};
    // The row's mode, 1 to 3, picks the matching option button.
    modes[mode - 1]->setChecked(true);
    form.inOrderOption->setChecked(true);
    form.loopCheck->setChecked(false);
    form.muteCheck->setChecked(true);
    // Only the several-windows mode reads this count; three windows give one clip to each.
    form.windowCountEdit->setText("3");
    form.show();
    form.startButton->click();
    QVERIFY(form.slideshow().isShowRunning());
    // Loop is off, so the show ends by itself; this waits up to 20 s for that.
    QTRY_VERIFY_WITH_TIMEOUT(!form.slideshow().isShowRunning(), 20000);

    // In the several-windows mode each window's player plays one clip; in the other modes a single
    // player plays all three in order.
    if (mode == 3)
        QCOMPARE(ended, (QList<QStringList>{{m_clips[0]}, {m_clips[1]}, {m_clips[2]}}));
    else
        QCOMPARE(ended, QList<QStringList>{m_clips});
    QVERIFY(fx.dialogs.boxes.isEmpty());
}

QTEST_MAIN(ShowEndToEndTest)
#include "show_end_to_end_xvfb_test.moc"
