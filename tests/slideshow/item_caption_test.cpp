// The file-name caption: with the option on, every item a show gives a player, in every mode and
// by the previous and next keys too, begins with its caption; with it off, none does. A
// picture's caption adds when it was taken.
#include "ShowFixture.h"
#include "slideshow/ItemCaption.h"

#include <QLocale>
#include <QtTest>

namespace {

const QStringList kPlayList = {"/media/clip one.mp4", "/media/holiday/beach.png",
                               "/media/c{1}.JPG"};
const QStringList kCaptions = {"clip one.mp4", "beach.png", "c{1}.JPG"};

// The item the player has just been given, and the captions it was given with it.
QStringList givenWithCaptions(const ScriptedPlayer& player) {
    // Walks back from the newest call to the latest "URL=" call, then gathers every "caption="
    // call made after it, with both prefixes cut off; for example {"URL=/a", "caption=a for 4000",
    // "play"} gives {"/a", "a for 4000"}. With no "URL=" call at all, given ends at -1, value()
    // gives an empty string for the item, and captions are gathered from every call.
    qsizetype given = player.calls.size() - 1;
    while (given >= 0 && !player.calls[given].startsWith(QLatin1String("URL=")))
        --given;
    QStringList result{player.calls.value(given).mid(4)};
    for (const QString& call : player.calls.mid(given + 1))
        if (call.startsWith(QLatin1String("caption=")))
            result << call.mid(8);
    return result;
}

// The path alone when uncaptioned; when captioned, the path and then the bare file name with " for
// 4000", so item 1 gives {"/media/holiday/beach.png", "beach.png for 4000"}.
QStringList expectedStart(int item, bool captioned) {
    QStringList start{kPlayList[item]};
    if (captioned)
        start << kCaptions[item] + QStringLiteral(" for 4000");
    return start;
}

// Six rows, each mode 1 to 3 with the option on and off; modes[mode - 1] turns the 1-based mode
// into a row name such as "sizeable, off".
void addModeAndOptionRows() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("showFileName");
    const char* modes[] = {"fullscreen", "sizeable", "several windows"};
    for (const int mode : {1, 2, 3}) {
        QTest::addRow("%s, on", modes[mode - 1]) << mode << true;
        QTest::addRow("%s, off", modes[mode - 1]) << mode << false;
    }
}

} // namespace

class ItemCaptionTest : public QObject {
    Q_OBJECT
private slots:
    // A fixed locale fixes the month and date layout that the photo captions are compared against.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void everyStartedItemBeginsWithItsCaption_data() { addModeAndOptionRows(); }
    void everyStartedItemBeginsWithItsCaption() {
        QFETCH(int, mode);
        QFETCH(bool, showFileName);
        // One window looping through the list: its first item comes from the start, the others
        // from the show's loop, or the wall window's own advance.
        ShowFixture show(kPlayList);
        show.options.setMode(mode);
        show.options.windowCountBox = "1";
        show.options.loopTicked = true;
        show.options.showFileNameTicked = showFileName;
        QList<QStringList> starts;
        // Each item given to a player is recorded; the first two are played to their end so the
        // show moves on, and the third is left playing, so exactly three starts are recorded.
        show.onPlay = [&starts](ScriptedPlayer& player) {
            starts << givenWithCaptions(player);
            if (starts.size() < 3)
                player.playToEnd();
        };

        show.controller->startSlideshow();
        const bool allStarted = QTest::qWaitFor([&starts] { return starts.size() == 3; });
        // The show is stopped and its windows unloaded before any check, because a failing QVERIFY
        // returns at once and would leave them running.
        show.controller->stopAndHideWindows();
        for (PlayerWindow* window : show.loadedWindows("Form4"))
            window->unload();
        QVERIFY(allStarted);
        for (int item = 0; item < 3; ++item)
            QCOMPARE(starts[item], expectedStart(item, showFileName));
    }

    void steppedToItemBeginsWithItsCaption_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("showFileName");
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("steppedTo");
        const char* modes[] = {"fullscreen", "sizeable", "several windows"};
        for (const int mode : {1, 2, 3})
            for (const bool on : {true, false}) {
                const char* option = on ? "on" : "off";
                // From the first item, next goes to item 1, and previous goes round to the last,
                // item 2, in this looping list.
                QTest::addRow("%s, %s, next", modes[mode - 1], option) << mode << on << 'b' << 1;
                QTest::addRow("%s, %s, previous", modes[mode - 1], option)
                    << mode << on << 'z' << 2;
            }
    }
    void steppedToItemBeginsWithItsCaption() {
        QFETCH(int, mode);
        QFETCH(bool, showFileName);
        QFETCH(char, key);
        QFETCH(int, steppedTo);
        ShowFixture show(kPlayList);
        show.options.setMode(mode);
        show.options.windowCountBox = "1";
        show.options.loopTicked = true;
        show.options.showFileNameTicked = showFileName;
        show.controller->startSlideshow();
        // True once the newest player exists, is playing and holds the given path.
        const auto plays = [&show](const QString& path) {
            return QTest::qWaitFor([&] {
                return !show.players.isEmpty() && show.players.last() &&
                       show.players.last()->playState() == PlayStatePlaying &&
                       show.players.last()->URL() == path;
            });
        };
        QVERIFY(plays(kPlayList[0]));
        // The key steps this same player, so its own calls hold the stepped-to item and its
        // captions.
        ScriptedPlayer& player = *show.players.last();
        // A QPointer, because the window may be gone once the show is stopped; it is checked
        // before unload.
        QPointer<PlayerWindow> window = ShowFixture::windowOf(player);

        QTest::keyClick(window, key);
        QVERIFY(plays(kPlayList[steppedTo]));
        // Read while the show still runs, before stopping it.
        const QStringList start = givenWithCaptions(player);
        show.controller->stopAndHideWindows();
        if (window)
            window->unload();
        QCOMPARE(start, expectedStart(steppedTo, showFileName));
    }

    void captionNamesTheFileAndWhenAPhotoWasTaken_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("caption");
        // The file has no picture header, so the date can only come from the modification time set
        // below: 18:03:27 appears to the minute after two spaces. A video gets no date even when
        // it exists, and a missing file gives only its name.
        QTest::newRow("photo") << "beach.png" << true << "beach.png  14 Jul 2026 18:03";
        QTest::newRow("photo, upper case")
            << "IMG_0042.JPG" << true << "IMG_0042.JPG  14 Jul 2026 18:03";
        QTest::newRow("video: no date") << "clip.mp4" << true << "clip.mp4";
        QTest::newRow("photo that is gone") << "gone.jpg" << false << "gone.jpg";
    }
    void captionNamesTheFileAndWhenAPhotoWasTaken() {
        QFETCH(QString, fileName);
        QFETCH(bool, exists);
        QFETCH(QString, caption);
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no header to read");
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(QDateTime(QDate(2026, 7, 14), QTime(18, 3, 27)),
                                     QFileDevice::FileModificationTime));
        }
        QCOMPARE(ItemCaption(path), caption);
    }
};

QTEST_MAIN(ItemCaptionTest)
#include "item_caption_test.moc"
