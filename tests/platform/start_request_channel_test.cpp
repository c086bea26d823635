// Programs on one settings folder find one another, however the folder's path is spelled; those
// on another folder do not; and a socket left by a killed program holds nobody up.
#include "platform/StartRequestChannel.h"

#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a program killed while it listened leaves: a socket file that nobody answers.
bool LeaveDeadSocket(const QString& path) {
    // The socket file is made under the path the channel will use, so that the channel finds a
    // name already taken but with no listener behind it.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zero-initialised, so a name shorter than sun_path keeps a NUL after it. A
    // name that does not fit returns false and fails the test, rather than binding a cut-off name.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        ::close(socket);
    return bound && QFileInfo::exists(path);
}

} // namespace

class StartRequestChannelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void laterStartHandedToTheFirst_data();
    void laterStartHandedToTheFirst();
    void plainSecondCopyRunsAlone();
    void otherSettingsListenOnTheirOwn();
    void deadSocketTakenOver();
    void listenerGoneFreesTheName();

private:
    QTemporaryDir m_runtime;
    // Holds the settings folder "Ambertide" and a symbolic link "link" to it, giving two spellings
    // of one folder.
    QTemporaryDir m_settings;
};

void StartRequestChannelTest::initTestCase() {
    QVERIFY(m_runtime.isValid() && m_settings.isValid());
    // This is set before any channel is built, because each channel's socket path is expected
    // under this folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    QVERIFY(QDir(m_settings.path()).mkdir("Ambertide"));
    // The "through a link" row depends on this link resolving to the same folder as "Ambertide".
    QVERIFY(QFile::link(m_settings.filePath("Ambertide"), m_settings.filePath("link")));
}

void StartRequestChannelTest::laterStartHandedToTheFirst_data() {
    QTest::addColumn<QString>("laterSpelling");
    QTest::newRow("same path") << "Ambertide";
    QTest::newRow("through a link") << "link";
    QTest::newRow("trailing slash and dot") << "Ambertide/./";
}

// Every channel here is a local, so it is destroyed when the test returns and frees the name for
// the next test; listenerGoneFreesTheName checks that this freeing happens.
void StartRequestChannelTest::laterStartHandedToTheFirst() {
    QFETCH(QString, laterSpelling);
    StartRequestChannel first(m_settings.filePath("Ambertide"));
    QCOMPARE(first.join(false), StartRequestChannel::Joined::Listening);
    QVERIFY(first.socketPath().startsWith(m_runtime.path() + "/"));
    QSignalSpy requests(&first, &StartRequestChannel::startRequested);

    StartRequestChannel later(m_settings.path() + "/" + laterSpelling);
    QCOMPARE(later.join(true), StartRequestChannel::Joined::HandedOver);
    // QTRY_COMPARE runs the event loop until the count matches, so a request delivered after join
    // returns is still counted.
    QTRY_COMPARE(requests.count(), 1);
    // A second hand-over checks that the listener goes on accepting after its first request.
    StartRequestChannel another(m_settings.filePath("Ambertide"));
    QCOMPARE(another.join(true), StartRequestChannel::Joined::HandedOver);
    QTRY_COMPARE(requests.count(), 2);
}

void StartRequestChannelTest::plainSecondCopyRunsAlone() {
    StartRequestChannel first(m_settings.filePath("Ambertide"));
    QCOMPARE(first.join(true), StartRequestChannel::Joined::Listening);
    StartRequestChannel second(m_settings.filePath("Ambertide"));
    // With a listener already present, join(false) gives NotListening and leaves the first channel
    // holding the name, so the third channel below still reaches it.
    QCOMPARE(second.join(false), StartRequestChannel::Joined::NotListening);
    // The first still takes the requests.
    QSignalSpy requests(&first, &StartRequestChannel::startRequested);
    StartRequestChannel third(m_settings.filePath("Ambertide"));
    QCOMPARE(third.join(true), StartRequestChannel::Joined::HandedOver);
    QTRY_COMPARE(requests.count(), 1);
}

void StartRequestChannelTest::otherSettingsListenOnTheirOwn() {
    QTemporaryDir otherSettings;
    QVERIFY(otherSettings.isValid());
    StartRequestChannel first(m_settings.filePath("Ambertide"));
    QCOMPARE(first.join(false), StartRequestChannel::Joined::Listening);
    StartRequestChannel other(otherSettings.path());
    QCOMPARE(other.join(true), StartRequestChannel::Joined::Listening);
    // A different settings folder yields a different socket path, so the two channels listen side
    // by side.
    QVERIFY(other.socketPath() != first.socketPath());
}

void StartRequestChannelTest::deadSocketTakenOver() {
    StartRequestChannel next(m_settings.filePath("Ambertide"));
    // The dead socket sits at the very path this channel is about to claim.
    QVERIFY(LeaveDeadSocket(next.socketPath()));
    QCOMPARE(next.join(true), StartRequestChannel::Joined::Listening);
    QSignalSpy requests(&next, &StartRequestChannel::startRequested);
    StartRequestChannel later(m_settings.filePath("Ambertide"));
    QCOMPARE(later.join(true), StartRequestChannel::Joined::HandedOver);
    QTRY_COMPARE(requests.count(), 1);
}

void StartRequestChannelTest::listenerGoneFreesTheName() {
    QString path;
    {
        StartRequestChannel first(m_settings.filePath("Ambertide"));
        QCOMPARE(first.join(false), StartRequestChannel::Joined::Listening);
        path = first.socketPath();
    }
    // Destroying the listening channel removed its socket file, so the next channel can listen
    // without meeting a leftover name.
    QVERIFY(!QFileInfo::exists(path));
    StartRequestChannel next(m_settings.filePath("Ambertide"));
    QCOMPARE(next.join(true), StartRequestChannel::Joined::Listening);
}

QTEST_GUILESS_MAIN(StartRequestChannelTest)
#include "start_request_channel_test.moc"
