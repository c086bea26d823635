// Keys typed as a show switches to the item its player made ready meanwhile act as they do on a
// player that makes nothing ready: the same items follow, with the same play states. The libmpv
// player runs headless.
#include "GeneratedMedia.h"
#include "ShowFixture.h"
#include "playback/MpvPlayer.h"

#include <QtTest>

namespace {

// The libmpv player as it was before it opened the next item ahead.
class UnpreparedPlayer : public MpvPlayer {
public:
    using MpvPlayer::MpvPlayer;
    void prepare(const QString&) override {}
};

// One play state a player reported, with the item it had then.
struct Reported {
    QString item;
    int state;
    bool operator==(const Reported&) const = default;
};

} // namespace

class PreparedKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keysAtASwitchActAsWithoutPreparing_data();
    void keysAtASwitchActAsWithoutPreparing();

private:
    // Plays the list once in order in a fullscreen show; `keys` are typed once the second item
    // plays. What every player reported, until the show is over.
    QList<Reported> playShow(bool prepared, const QString& keys);

    QTemporaryDir m_media;
    QStringList m_files;
};

void PreparedKeysTest::initTestCase() {
    QVERIFY(m_media.isValid());
    for (const char* name : {"a.mp4", "b.mkv", "c.png", "d.webm"}) {
        m_files << generateMedia(m_media.path(), name, {.seconds = 0.6});
        QVERIFY(!m_files.last().isEmpty());
    }
}

QList<Reported> PreparedKeysTest::playShow(bool prepared, const QString& keys) {
    QList<Reported> reported;
    bool typed = false;
    ShowFixture show(m_files, [&](QWidget* parent) -> MediaPlayer* {
        MediaPlayer* player = prepared ? new MpvPlayer(parent, MpvPlayer::Output::Headless)
                                       : new UnpreparedPlayer(parent, MpvPlayer::Output::Headless);
        player->setPictureDuration(0.6);
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [&, player](int state) {
            reported.append({QFileInfo(player->URL()).fileName(), state});
            // Typed as the first frame of the second item shows, once the show has heard of it.
            if (state != PlayStatePlaying || typed || !player->URL().endsWith("b.mkv"))
                return;
            typed = true;
            QTimer::singleShot(0, player, [player, keys] {
                for (const QChar key : keys)
                    QTest::keyClick(ShowFixture::windowOf(*player), key.toLatin1());
            });
        });
        return player;
    });
    if (!show.start(60000))
        reported.append({QStringLiteral("the show did not end"), -1});
    return reported;
}

void PreparedKeysTest::keysAtASwitchActAsWithoutPreparing_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("itemAfter");
    // The item that follows the key at once; the show then goes on with its own counter.
    QTest::newRow("B: the item made ready") << "b" << "c.png";
    QTest::newRow("Z: the item before") << "z" << "a.mp4";
    QTest::newRow("C then X: paused, then on") << "cx" << "c.png";
    QTest::newRow("X: nothing changes") << "x" << "c.png";
    QTest::newRow("ESC: the show ends") << "\x1b" << "";
}

void PreparedKeysTest::keysAtASwitchActAsWithoutPreparing() {
    QFETCH(QString, keys);
    QFETCH(QString, itemAfter);
    const QList<Reported> without = playShow(false, keys);
    const QList<Reported> with = playShow(true, keys);
    const auto describe = [](const QList<Reported>& list) {
        QStringList parts;
        for (const Reported& one : list)
            parts << QStringLiteral("%1:%2").arg(one.item).arg(one.state);
        return parts.join(' ');
    };
    QVERIFY2(with == without,
             qPrintable(QStringLiteral("prepared: %1\nunprepared: %2")
                            .arg(describe(with), describe(without))));
    // The runs are the ones meant: the keys came while b played, and the item after is theirs.
    const qsizetype playing = with.indexOf(Reported{"b.mkv", PlayStatePlaying});
    QVERIFY2(playing >= 0, qPrintable(describe(with)));
    const auto next = std::find_if(with.cbegin() + playing, with.cend(), [](const Reported& one) {
        return one.state == PlayStateTransitioning;
    });
    QCOMPARE(next == with.cend() ? QString() : next->item, itemAfter);
}

QTEST_MAIN(PreparedKeysTest)
#include "prepared_keys_test.moc"
