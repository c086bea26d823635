#include "platform/StartRequestChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

const QByteArray kStartRequest = QByteArrayLiteral("start\n");
// A program that listens accepts at once, whatever it is busy with: the system queues the
// connection.
constexpr int kAnswerMs = 1000;
constexpr int kLockWaitMs = 5000;

// One name per settings folder, however the path to it is spelled; a hash keeps the socket's
// path within the system's limit.
QString SocketPathFor(const QString& settingsFolder) {
    const QFileInfo folder(settingsFolder);
    const QString canonical = folder.canonicalFilePath();
    // A folder not made yet has no canonical path: the first save makes it.
    const QString name =
        canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty()
               ? QString()
               : runtime + QStringLiteral("/kestrelview-") + QString::fromLatin1(hash);
}

} // namespace

StartRequestChannel::StartRequestChannel(const QString& settingsFolder, QObject* parent)
    : QObject(parent), m_path(SocketPathFor(settingsFolder)) {}

StartRequestChannel::~StartRequestChannel() = default;

StartRequestChannel::Joined StartRequestChannel::join(bool handOverStart) {
    if (m_path.isEmpty()) {
        qWarning("No runtime folder: this program cannot meet others on the same settings.");
        return Joined::NotListening;
    }
    // Held from the look to the listening: two programs started together would each find nobody
    // and take the socket from one another.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        qWarning("Could not lock %s; going on without it.", qPrintable(lock.fileName()));
    QLocalSocket peer;
    peer.connectToServer(m_path);
    if (peer.waitForConnected(kAnswerMs)) {
        if (!handOverStart)
            return Joined::NotListening;
        peer.write(kStartRequest);
        if (peer.waitForBytesWritten(kAnswerMs)) {
            peer.disconnectFromServer();
            return Joined::HandedOver;
        }
        qWarning("The running program took no request: %s", qPrintable(peer.errorString()));
        return Joined::NotListening;
    }
    return listen() ? Joined::Listening : Joined::NotListening;
}

bool StartRequestChannel::listen() {
    // Nobody answered: what is there was left by a program that was killed.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &StartRequestChannel::serve);
    if (m_server->listen(m_path))
        return true;
    qWarning("Cannot listen on %s: %s", qPrintable(m_path), qPrintable(m_server->errorString()));
    return false;
}

void StartRequestChannel::serve() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            while (peer->canReadLine()) {
                if (peer->readLine() == kStartRequest)
                    emit startRequested();
            }
        });
    }
}
