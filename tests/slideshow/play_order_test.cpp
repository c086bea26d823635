// The pick rules and their helpers: random numbers, start points, the in-order step, the
// next/previous step of the keys, the play-once random picks over a list that changes, file
// extensions and the picture test.
#include "ScriptedShowOptions.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/TimedPicture.h"

#include <QSet>
#include <QtTest>
#include <stdexcept>

// Qt Test runs every private slot as a test; a slot whose name ends in _data fills the rows that
// its namesake then runs once per row, each row's columns read back with QFETCH.
class PlayOrderTest : public QObject {
    Q_OBJECT
private slots:
    void randomNumberCoversOneToN_data();
    void randomNumberCoversOneToN();
    void drawsWithinOneClockTickAreIndependent();
    void startPointLiesFromOneToDurationPlusOne_data();
    void startPointLiesFromOneToDurationPlusOne();
    void inOrderWrapsAfterTheLast_data();
    void inOrderWrapsAfterTheLast();
    void stepFollowsTheOrderOption_data();
    void stepFollowsTheOrderOption();
    void playOnceRandomPicksEachPositionLeftOnce_data();
    void playOnceRandomPicksEachPositionLeftOnce();
    void fileExtension_data();
    void fileExtension();
    void timedPicture_data();
    void timedPicture();
};

void PlayOrderTest::randomNumberCoversOneToN_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("seven") << 7;
    QTest::newRow("thirty") << 30;
}

// This draws 200 values per position, so n = 7 makes 1400 draws. Each draw must be a whole number
// from 1 to n, and the set of values seen must hold all n of them.
void PlayOrderTest::randomNumberCoversOneToN() {
    QFETCH(int, n);
    RandomSource source;
    QSet<int> seen;
    for (int draw = 0; draw < 200 * n; ++draw) {
        const double value = GetRandomNumber(source, n);
        QCOMPARE(value, std::floor(value));
        QVERIFY2(value >= 1 && value <= n, qPrintable(QString::number(value)));
        seen.insert(int(value));
    }
    // With 200 draws a position, a position never drawn means the range is cut short.
    QCOMPARE(seen.size(), n);
}

// RandomSource takes the clock it reseeds from as a function; here that function returns one fixed
// reading every time.
void PlayOrderTest::drawsWithinOneClockTickAreIndependent() {
    // A clock that stands still: reseeding from the clock alone would repeat one draw.
    RandomSource source([] { return std::uint64_t{123456789}; });
    // QSet keeps equal draws only once, so a size of 1000 after 1000 reseeds means no two draws
    // matched.
    QSet<double> draws;
    for (int i = 0; i < 1000; ++i) {
        source.reseed();
        draws.insert(source.draw());
    }
    QCOMPARE(draws.size(), 1000);
    // And two sources reseeded from the same standing clock do not draw alike.
    RandomSource other([] { return std::uint64_t{123456789}; });
    other.reseed();
    QVERIFY(!draws.contains(other.draw()));
}

void PlayOrderTest::startPointLiesFromOneToDurationPlusOne_data() {
    QTest::addColumn<double>("duration");
    QTest::newRow("no duration") << 0.0;
    QTest::newRow("ten seconds") << 10.0;
    QTest::newRow("fraction") << 2.5;
}

// For a zero duration every start must be exactly 1; otherwise it lies in [1, duration + 1). With
// duration 10 the range is [1, 11), so over 2000 draws the lowest must fall below 1.5 and the
// highest must reach 10.5.
void PlayOrderTest::startPointLiesFromOneToDurationPlusOne() {
    QFETCH(double, duration);
    RandomSource source;
    // lowest starts above and highest below any allowed start, so the first draw sets both. The
    // 1e-9 lets the zero-duration row pass, where lowest is exactly 1 against a bound of 1.
    double lowest = duration + 2;
    double highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const double start = GetRandomStartPoint(source, duration);
        QVERIFY(duration == 0 ? start == 1 : start >= 1 && start < duration + 1);
        lowest = std::min(lowest, start);
        highest = std::max(highest, start);
    }
    // The draws spread over the whole range, not only some of it.
    QVERIFY(lowest < 1 + duration * 0.05 + 1e-9);
    QVERIFY(highest >= 1 + duration * 0.95);
}

void PlayOrderTest::inOrderWrapsAfterTheLast_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::newRow("first pick of a show") << 0 << 3 << 1;
    QTest::newRow("middle") << 1 << 3 << 2;
    QTest::newRow("last wraps") << 3 << 3 << 1;
    QTest::newRow("past a list that shrank") << 7 << 3 << 1;
}

// Position 0 stands for no pick yet and gives 1; a position at or past count wraps to 1, as 7 in a
// list of 3 shows.
void PlayOrderTest::inOrderWrapsAfterTheLast() {
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(NextInOrder(position, count), next);
}

void PlayOrderTest::stepFollowsTheOrderOption_data() {
    using Order = ScriptedShowOptions::Order;
    using Positions = QList<int>;
    // steps lists every position a step may return, and positionAfter is the in-order position the
    // call must leave behind. The random rows allow any of the four positions and leave position 2
    // as it was, and Order::None returns no position at all.
    QTest::addColumn<Order>("order");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("direction");
    QTest::addColumn<Positions>("steps"); // every position the step gives; none for no step
    QTest::addColumn<int>("positionAfter");
    const Positions any = {1, 2, 3, 4};
    QTest::newRow("in order, next") << Order::InOrder << 2 << +1 << Positions{3} << 3;
    QTest::newRow("in order, next wraps") << Order::InOrder << 4 << +1 << Positions{1} << 1;
    QTest::newRow("in order, previous") << Order::InOrder << 3 << -1 << Positions{2} << 2;
    QTest::newRow("in order, previous wraps") << Order::InOrder << 1 << -1 << Positions{4} << 4;
    QTest::newRow("in order, previous before the first pick")
        << Order::InOrder << 0 << -1 << Positions{4} << 4;
    QTest::newRow("random, next") << Order::Random << 2 << +1 << any << 2;
    QTest::newRow("random, previous") << Order::Random << 2 << -1 << any << 2;
    QTest::newRow("no order chosen") << Order::None << 2 << +1 << Positions{} << 2;
}

void PlayOrderTest::stepFollowsTheOrderOption() {
    QFETCH(ScriptedShowOptions::Order, order);
    QFETCH(int, position);
    QFETCH(int, direction);
    QFETCH(QList<int>, steps);
    QFETCH(int, positionAfter);
    ScriptedShowOptions options;
    options.order = order;
    RandomSource source;
    QSet<int> seen;
    // 200 draws give random order room to reach each of the four positions. For an in-order row,
    // seen ends with one position, and for Order::None with none, so either way it matches
    // steps.size().
    for (int draw = 0; draw < 200; ++draw) {
        // This is reset on each draw, because StepPosition takes the in-order position by
        // reference and may move it.
        std::int32_t inOrderPosition = position;
        const std::optional<std::int32_t> stepped =
            StepPosition(options, source, 4, inOrderPosition, direction);
        // Only the in-order step moves the show's in-order position.
        QCOMPARE(inOrderPosition, positionAfter);
        QCOMPARE(stepped.has_value(), !steps.isEmpty());
        if (stepped) {
            QVERIFY2(steps.contains(*stepped), qPrintable(QString::number(*stepped)));
            seen.insert(*stepped);
        }
    }
    // Random order reaches every position of the list.
    QCOMPARE(seen.size(), steps.size());
}

void PlayOrderTest::playOnceRandomPicksEachPositionLeftOnce_data() {
    using Counts = QList<int>;
    // The list's count at each pick; the last one holds from then on.
    QTest::addColumn<Counts>("counts");
    QTest::newRow("unchanged list") << Counts{5};
    QTest::newRow("one item") << Counts{1};
    QTest::newRow("empty list") << Counts{0};
    QTest::newRow("shrinks below the number played") << Counts{3, 3, 3, 2};
    QTest::newRow("shrinks to one after most played") << Counts{6, 6, 6, 6, 1};
    QTest::newRow("shrinks with positions left") << Counts{8, 8, 3};
    QTest::newRow("shrinks to nothing") << Counts{4, 4, 0};
    QTest::newRow("grows after all played") << Counts{2, 2, 4};
    QTest::newRow("shrinks, then grows back") << Counts{5, 5, 5, 2, 5};
}

void PlayOrderTest::playOnceRandomPicksEachPositionLeftOnce() {
    QFETCH(QList<int>, counts);
    ScriptedShowOptions options;
    options.order = ScriptedShowOptions::Order::Random;
    // Each draw reseeds from the clock: counting its readings counts the draws, and a pick that
    // keeps drawing is stopped instead of hanging the test.
    constexpr int kDrawLimit = 1000;
    int draws = 0;
    // The clock function counts each reading and throws after kDrawLimit, which turns an endless
    // pick into a failure reported by the catch below.
    RandomSource source([&draws] {
        if (++draws > kDrawLimit)
            throw std::runtime_error("the pick kept drawing");
        return RandomSource::ClockTicks();
    });
    PlayOrder order;
    QSet<int> played;
    std::int32_t showInOrderPosition = 0;
    bool ended = false;
    // The 100-pick cap stops a run whose picks never report the end, and QVERIFY(ended) then fails
    // it.
    for (int pick = 0; pick < 100 && !ended; ++pick) {
        // QList::value gives the default once pick runs past the list, so the last count holds.
        // With {3, 3, 3, 2}, three picks play 1, 2 and 3. The fourth, over a list of 2, finds both
        // played and must report the end, since any position it gave would fail the checks below.
        const int count = counts.value(pick, counts.last());
        std::int32_t position = 0;
        const int drawsBefore = draws;
        try {
            // pick returning false means no position is left; otherwise the chosen position is
            // read from position.
            ended = !order.pick(options, source, count, true, position, showInOrderPosition);
        } catch (const std::runtime_error& failure) {
            QFAIL(qPrintable(QStringLiteral("pick %1 of a list of %2: %3")
                                 .arg(pick + 1)
                                 .arg(count)
                                 .arg(failure.what())));
        }
        if (ended) {
            // Nothing is left only once every position the list holds now has played.
            for (int left = 1; left <= count; ++left)
                QVERIFY2(played.contains(left), qPrintable(QString::number(left)));
            // Ending draws nothing, so the clock is not read.
            QCOMPARE(draws, drawsBefore);
            break;
        }
        // Each pick reads the clock exactly once, so it cannot keep drawing until it misses the
        // played positions; its single draw must already choose among those left.
        QCOMPARE(draws, drawsBefore + 1);
        QVERIFY2(position >= 1 && position <= count,
                 qPrintable(QStringLiteral("%1 of %2").arg(position).arg(count)));
        QVERIFY2(!played.contains(position), qPrintable(QString::number(position)));
        played.insert(position);
    }
    QVERIFY(ended);
    // Random picks leave the show's in-order position alone.
    QCOMPARE(showInOrderPosition, 0);
}

// The rows expect the text after the last dot of the whole path, folder names included. With no
// dot, or only a dot at the very start, the whole path comes back, and a trailing dot gives an
// empty string.
void PlayOrderTest::fileExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("last dot wins") << "/v/b.Clip.MP4"
                                   << "MP4";
    QTest::newRow("dot in a folder name") << "/v/movies.old/clip"
                                          << "old/clip";
    QTest::newRow("only a leading dot") << ".bmp"
                                        << ".bmp";
    QTest::newRow("no dot") << "clip"
                            << "clip";
    QTest::newRow("ends in a dot") << "/v/clip."
                                   << "";
}

void PlayOrderTest::fileExtension() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(GetFileExtension(path), extension);
}

// A path counts as a timed picture only with play length 0 and a picture time that reads as a
// number. The first rows expect an extension that is just a piece of the picture list, one that
// spans a separator, and an empty one to count as well. A picture type earlier in the name, as in
// photo.jpeg.txt, does not.
void PlayOrderTest::timedPicture_data() {
    QTest::addColumn<int>("playLength");
    QTest::addColumn<QString>("pictureTime");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("timed");
    QTest::newRow("jpg in capitals") << 0 << "5"
                                     << "/p/photo.JPG" << true;
    QTest::newRow("tiff") << 0 << "5"
                          << "/p/scan.tiff" << true;
    QTest::newRow("Tif") << 0 << "5"
                         << "/p/scan.Tif" << true;
    QTest::newRow("fragment of the list") << 0 << "5"
                                          << "/p/odd.if" << true;
    QTest::newRow("across a separator") << 0 << "5"
                                        << "/p/odd.bmp;gif" << true;
    QTest::newRow("ends in a dot") << 0 << "5"
                                   << "/p/odd." << true;
    QTest::newRow("only a leading dot") << 0 << "5"
                                        << ".bmp" << true;
    // Every picture type, in any letter case, beside the first list's extensions.
    for (const char* path : {"/p/photo.jpeg", "/p/photo.JPEG", "/p/photo.webp", "/p/photo.Avif",
                             "/p/photo.heic", "/p/photo.HEIF", "/p/photo.jxl", "/p/photo.PNG"})
        QTest::newRow(path) << 0 << "5" << path << true;
    QTest::newRow("picture type inside a name") << 0 << "5"
                                                << "/p/photo.jpeg.txt" << false;
    QTest::newRow("webm") << 0 << "5"
                          << "/v/clip.webm" << false;
    QTest::newRow("video") << 0 << "5"
                           << "/v/clip.mp4" << false;
    QTest::newRow("avi") << 0 << "5"
                         << "/v/clip.avi" << false;
    QTest::newRow("no dot") << 0 << "5"
                            << "picture" << false;
    // Play lengths 1 and 2 both turn the timing off, whatever the path.
    QTest::newRow("play length ticked") << 1 << "5"
                                        << "/p/photo.jpg" << false;
    QTest::newRow("play length greyed") << 2 << "5"
                                        << "/p/photo.jpg" << false;
    // An empty or non-numeric picture time also turns it off for a plain jpg.
    QTest::newRow("picture time empty") << 0 << ""
                                        << "/p/photo.jpg" << false;
    QTest::newRow("picture time not a number") << 0 << "five"
                                               << "/p/photo.jpg" << false;
}

void PlayOrderTest::timedPicture() {
    QFETCH(int, playLength);
    QFETCH(QString, pictureTime);
    QFETCH(QString, path);
    QFETCH(bool, timed);
    QCOMPARE(IsTimedPicture(playLength, pictureTime, path), timed);
}

// QTEST_APPLESS_MAIN builds a main that creates no QApplication object, as these tests use no
// widgets.
QTEST_APPLESS_MAIN(PlayOrderTest)
#include "play_order_test.moc"
