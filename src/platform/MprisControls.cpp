/*
 * Offers the program on the session bus as an MPRIS player. The constructor creates an MprisObject
 * that holds the handler and the last published state. It attaches two adaptors, whose properties
 * read that state and whose slots pass calls on to the handler. It then registers the object and
 * only after that takes a bus name. publish compares each new state with the stored one and sends
 * PropertiesChanged for just the properties that differ. A refusal from the handler goes back to
 * the caller as a D-Bus error reply, through QDBusContext.
 */
#include "platform/MprisControls.h"

#include "platform/ApplicationTitle.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

namespace {

// MPRIS clients look for the player at this fixed object path.
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// The well-known name; when another program holds it, the constructor falls back to this name with
// ".instance<pid>" added.
const QString kName = QStringLiteral("org.mpris.MediaPlayer2.kestrelview");

// Gives the status strings MPRIS defines. Stopped breaks out of the switch, so it reaches the
// final return, which also covers any other value.
QString statusName(PlaybackStatus status) {
    switch (status) {
    case PlaybackStatus::Playing:
        return QStringLiteral("Playing");
    case PlaybackStatus::Paused:
        return QStringLiteral("Paused");
    case PlaybackStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap metadataOf(const std::optional<MediaControlItem>& item) {
    // With no item on screen the Metadata property is an empty map.
    if (!item)
        return {};
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(
             QDBusObjectPath(QStringLiteral("/kestrelview/item/%1").arg(item->number)))},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(item->path).toString(QUrl::FullyEncoded)},
        {QStringLiteral("xesam:title"), QFileInfo(item->path).fileName()},
    };
    // The length is included only once the player knows it, as a count of microseconds.
    if (item->length)
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(item->length->count()));
    return metadata;
}

// Takes `name` on the bus unless another program holds it.
bool takeName(QDBusConnection& bus, const QString& name) {
    // DontQueueService makes the request fail at once instead of waiting in line for the name.
    // DontAllowReplacement stops another program from taking the name later.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    // A bus error gives an invalid reply, and any outcome other than ServiceRegistered counts as
    // failure.
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

} // namespace

// The object on the bus: the state last published, and the handler of what is asked. The
// interfaces' calls run with it as their context, which lets a refusal be the error reply.
class MprisObject : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    MprisObject(MediaControlHandler& handler, const QDBusConnection& bus)
        : m_handler(handler), m_bus(bus) {}

    MediaControlHandler& handler() { return m_handler; }
    const MediaControlState& state() const { return m_state; }

    // A command the handler carries out needs no reply here; only a refusal sends one.
    void run(MediaCommand command) { refuseIf(m_handler.command(command)); }
    void quit() { refuseIf(m_handler.quit()); }
    // sendErrorReply comes from QDBusContext, so it only makes sense while a bus call is being
    // handled, as it is in the adaptors' slots.
    void refuseUnsupported(const QString& reason) {
        sendErrorReply(QDBusError::NotSupported, reason);
    }

    void publish(const MediaControlState& state) {
        QVariantMap changed;
        // Puts a property into the signal only when its value differs from the stored state.
        const auto note = [&](const char* property, bool differs, const QVariant& value) {
            if (differs)
                changed.insert(QString::fromLatin1(property), value);
        };
        // For example, going from Stopped to Playing with nothing else changed leaves changed
        // holding only PlaybackStatus = "Playing".
        note("PlaybackStatus", state.status != m_state.status, statusName(state.status));
        note("Metadata", state.item != m_state.item, metadataOf(state.item));
        note("CanGoNext", state.canGoNext != m_state.canGoNext, state.canGoNext);
        note("CanGoPrevious", state.canGoPrevious != m_state.canGoPrevious, state.canGoPrevious);
        note("CanPlay", state.canPlay != m_state.canPlay, state.canPlay);
        note("CanPause", state.canPause != m_state.canPause, state.canPause);
        // The state is stored even when nothing changed, so the next publish is compared against
        // this one.
        m_state = state;
        // Equal states send no signal at all.
        if (changed.isEmpty())
            return;
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        // The arguments follow the PropertiesChanged signature: the interface name, the changed
        // properties, and an empty list of invalidated ones.
        signal << kPlayerInterface << changed << QStringList();
        m_bus.send(signal);
    }

private:
    // A refusal becomes an AccessDenied error that carries the handler's reason as its message.
    void refuseIf(const MediaControlHandler::Refusal& refusal) {
        if (refusal)
            sendErrorReply(QDBusError::AccessDenied, *refusal);
    }

    MediaControlHandler& m_handler;
    QDBusConnection m_bus;
    MediaControlState m_state;
};

namespace {

// org.mpris.MediaPlayer2: the program itself.
class RootInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    // The adaptor's QObject parent is the MprisObject, so it is destroyed along with it.
    explicit RootInterface(MprisObject* object) : QDBusAbstractAdaptor(object), m_object(*object) {}

    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const { return kProductName; }
    // The installed desktop entry's name, without ".desktop".
    QString desktopEntry() const { return QStringLiteral("kestrelview"); }
    // No URI schemes or MIME types are advertised, which matches OpenUri being refused.
    QStringList none() const { return {}; }

public slots:
    // Raise cannot be refused; it goes straight to the handler.
    void Raise() { m_object.handler().raise(); }
    void Quit() { m_object.quit(); }

private:
    MprisObject& m_object;
};

// org.mpris.MediaPlayer2.Player: the show. Nothing is seeked, opened by address or played at
// another rate or volume.
class PlayerInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit PlayerInterface(MprisObject* object)
        : QDBusAbstractAdaptor(object), m_object(*object) {}

    // These getters read the state last published, so property reads agree with the signals that
    // were sent.
    QString playbackStatus() const { return statusName(m_object.state().status); }
    // Rate, MinimumRate, MaximumRate and Volume all read 1.0, since neither rate nor volume can be
    // changed.
    double one() const { return 1.0; }
    QVariantMap metadata() const { return metadataOf(m_object.state().item); }
    // The position is asked of the handler on every read, because it is not part of the published
    // state and no signal announces its changes.
    qlonglong position() const { return m_object.handler().position().count(); }
    bool canGoNext() const { return m_object.state().canGoNext; }
    bool canGoPrevious() const { return m_object.state().canGoPrevious; }
    bool canPlay() const { return m_object.state().canPlay; }
    bool canPause() const { return m_object.state().canPause; }
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    void Next() { m_object.run(MediaCommand::Next); }
    void Previous() { m_object.run(MediaCommand::Previous); }
    void Play() { m_object.run(MediaCommand::Play); }
    void Pause() { m_object.run(MediaCommand::Pause); }
    void PlayPause() { m_object.run(MediaCommand::PlayPause); }
    void Stop() { m_object.run(MediaCommand::Stop); }
    // Without CanSeek these have no effect.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {
        // OpenUri answers with a NotSupported error rather than AccessDenied.
        m_object.refuseUnsupported(QStringLiteral("Kestrelview opens no address."));
    }

private:
    MprisObject& m_object;
};

} // namespace

MprisControls::MprisControls(MediaControlHandler& handler) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no desktop to control the program: nothing to say, as a
    // kiosk started outside a session writes only what goes wrong with its show.
    if (!bus.isConnected())
        return;
    // m_object stays null without a session bus; publish and the destructor test it before doing
    // anything.
    m_object = std::make_unique<MprisObject>(handler, bus);
    // The adaptors are owned by the MprisObject through their QObject parent, so nothing else
    // keeps hold of them.
    new RootInterface(m_object.get());
    new PlayerInterface(m_object.get());
    // The object first: whoever sees the name can use it at once.
    if (!bus.registerObject(kPath, m_object.get(), QDBusConnection::ExportAdaptors)) {
        qWarning("The desktop's media controls could not be offered: %s",
                 qPrintable(bus.lastError().message()));
        return;
    }
    // For a process with pid 4321, this gives the main name followed by ".instance4321".
    const QString instance =
        kName + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    // The main name is tried first, then the per-process one, and the first that is taken is kept
    // for the destructor.
    for (const QString& name : {kName, instance})
        if (takeName(bus, name)) {
            m_busName = name;
            return;
        }
    // The object stays registered but has no name, and m_busName is left empty.
    qWarning("The desktop's media controls could not take a name on the session bus.");
}

MprisControls::~MprisControls() {
    // Without a bus nothing was registered, so there is nothing to undo.
    if (!m_object)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name is released before the object, which is the reverse of the constructor's order.
    if (!m_busName.isEmpty())
        bus.unregisterService(m_busName);
    bus.unregisterObject(kPath);
}

void MprisControls::publish(const MediaControlState& state) {
    // Without a bus, publishing does nothing.
    if (m_object)
        m_object->publish(state);
}

#include "MprisControls.moc"
