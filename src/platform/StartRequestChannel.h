#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Programs that share one settings folder meet on a local socket in $XDG_RUNTIME_DIR named
// after that folder: the first to come listens, and a later one can hand it a request to start
// the saved show instead of starting a second one. A socket left by a program that was killed
// answers nobody and is taken over.
class StartRequestChannel : public QObject {
    Q_OBJECT
public:
    explicit StartRequestChannel(const QString& settingsFolder, QObject* parent = nullptr);
    ~StartRequestChannel() override;

    enum class Joined { Listening, HandedOver, NotListening };

    // With `handOverStart`, while another program listens: hands it the request to start, and
    // this program has nothing more to do. Otherwise listens, unless another program already
    // does (a second copy started by hand then runs alone, as it always could).
    Joined join(bool handOverStart);

    QString socketPath() const { return m_path; }

signals:
    // A program started later asked for the saved show.
    void startRequested();

private:
    bool listen();
    void serve();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
