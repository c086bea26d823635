// The rest a looping show takes after a pass of its play list in which nothing could be played,
// and the log lines of its failures. The rests come back as durations: nothing here waits.
#include "slideshow/FailureBackoff.h"

#include <QtTest>

using std::chrono::milliseconds;

Q_DECLARE_METATYPE(BackoffWaits)

namespace {

const QString kUnrecognized = QStringLiteral("unrecognized file format");

QString item(qsizetype k) {
    return QStringLiteral("/m/%1.mp4").arg(k);
}

// One failure, whose line the log must show once.
milliseconds failLogged(FailureBackoff& backoff, const QString& path, qsizetype count,
                        const QString& reason = kUnrecognized) {
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Cannot play %1: %2").arg(path, reason)));
    return backoff.failed(path, reason, count);
}

// Each of `count` items fails once: the rest after that pass, or -1 for a rest before its end.
milliseconds failPass(FailureBackoff& backoff, qsizetype count) {
    for (qsizetype k = 1; k < count; ++k)
        if (failLogged(backoff, item(k), count) != milliseconds(0))
            return milliseconds(-1);
    return failLogged(backoff, item(std::max<qsizetype>(count, 1)), count);
}

} // namespace

class FailureBackoffTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void restsDoubleUpToTheLongest_data();
    void restsDoubleUpToTheLongest();
    void playedItemStartsAFreshPassWithTheFirstRest();
    void eachPathIsLoggedOncePerPassWithItsReason();
};

void FailureBackoffTest::restsDoubleUpToTheLongest_data() {
    QTest::addColumn<BackoffWaits>("waits");
    QTest::addColumn<qsizetype>("items");
    QTest::addColumn<QList<qint64>>("restsMs");
    // What the program itself waits.
    QTest::newRow("product") << BackoffWaits() << qsizetype(3)
                             << QList<qint64>{1000, 2000, 4000, 8000, 10000, 10000};
    QTest::newRow("short") << BackoffWaits{milliseconds(50), milliseconds(300)} << qsizetype(2)
                           << QList<qint64>{50, 100, 200, 300, 300};
    // Each attempt on an empty play list is a whole pass.
    QTest::newRow("empty play list") << BackoffWaits() << qsizetype(0) << QList<qint64>{1000, 2000};
}

void FailureBackoffTest::restsDoubleUpToTheLongest() {
    QFETCH(BackoffWaits, waits);
    QFETCH(qsizetype, items);
    QFETCH(QList<qint64>, restsMs);
    FailureBackoff backoff(waits);
    QList<qint64> restedMs;
    while (restedMs.size() < restsMs.size())
        restedMs << failPass(backoff, items).count();
    QCOMPARE(restedMs, restsMs);
}

void FailureBackoffTest::playedItemStartsAFreshPassWithTheFirstRest() {
    FailureBackoff backoff(BackoffWaits{});
    QCOMPARE(failPass(backoff, 3), milliseconds(1000));
    QCOMPARE(failPass(backoff, 3), milliseconds(2000));
    // Two failures, then an item plays: the failures before it count for nothing.
    QCOMPARE(failLogged(backoff, item(1), 3), milliseconds(0));
    QCOMPARE(failLogged(backoff, item(2), 3), milliseconds(0));
    backoff.played();
    QCOMPARE(failPass(backoff, 3), milliseconds(1000));
}

void FailureBackoffTest::eachPathIsLoggedOncePerPassWithItsReason() {
    FailureBackoff backoff(BackoffWaits{});
    const QString gone = QStringLiteral("/m/gone.mp4");
    const QString noFile = QStringLiteral("No such file or directory");
    // A random pick can meet the same path twice in one pass: a second line fails the test.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(failLogged(backoff, gone, 3, noFile), milliseconds(0));
        QCOMPARE(failLogged(backoff, item(1), 3), milliseconds(0));
        QVERIFY(backoff.failed(gone, noFile, 3) > milliseconds(0));
    }
}

QTEST_GUILESS_MAIN(FailureBackoffTest)
#include "failure_backoff_test.moc"
