/*
 * Lets one process per user and id hold a lock file and listen on a local socket, while later
 * processes send it a text. On the listening side slotNewConnection() attaches a Connection to
 * each socket, readFrom() feeds it bytes, and the connection ends exactly once, either
 * acknowledged there or dropped in refuse(). The Connection's done flag and the count m_open are
 * kept in step by both paths. Reading is driven by signals and so needs a running event loop,
 * whereas sendMessage() blocks on its own socket.
 */
#include "ptwutils/lib/SingleInstance.h"

#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/InstanceMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

namespace zor {

namespace {

// Acknowledges a whole message, so that the sender knows it arrived.
constexpr char ackByte = 'A';
constexpr int readChunk = 4096;

// Per-socket state, a child of the socket and so deleted with it. Once done is set, the connection
// no longer counts in m_open and later signals for it are ignored.
class Connection : public QObject
{
public:
    explicit Connection(QLocalSocket* socket)
        : QObject(socket)
    {}
    InstanceMessage::Reader reader;
    QTimer timer;
    bool done = false;
};

} // namespace

SingleInstance::SingleInstance(const QString& id, QObject* parent)
    : QObject(parent)
    , m_id(id)
    , m_lock(std::make_unique<QLockFile>(lockFilePath(id)))
{
    // Only a dead holder makes the lock stale, never its age: a primary runs for days.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        // Other errors, such as a folder that cannot be written, do not prove that another
        // instance lives; then both isRunning() and isListening() answer false.
        m_running = m_lock->error() == QLockFile::LockFailedError;
        if (!m_running)
            HLogger::error(QStringLiteral("Cannot create the single-instance lock %1").arg(lockFilePath(id)));
        return;
    }
    // Reached only with the lock held, which is what permits removing an existing socket file
    // below.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(maxConnections);
    // A socket file left by a primary that died would make listen fail.
    QLocalServer::removeServer(serverName(id));
    if (!m_server->listen(serverName(id))) {
        HLogger::error(
            QStringLiteral("Cannot listen for other instances on %1: %2").arg(serverName(id), m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::slotNewConnection);
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        // Cut before closing, so that a socket going down with the server cannot call back into
        // this object during its destruction.
        disconnect(m_server, nullptr, this, nullptr);
        for (QLocalSocket* socket : m_server->findChildren<QLocalSocket*>())
            disconnect(socket, nullptr, this, nullptr);
        m_server->close();
    }
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

QString SingleInstance::serverName(const QString& id)
{
    // Id "viewer" for user 1000 gives "viewer-1000", and the lock file adds ".lock" to that. The
    // user number keeps users who share a temporary folder apart.
    return id + QStringLiteral("-") + QString::number(::getuid());
}

QString SingleInstance::lockFilePath(const QString& id)
{
    return QDir::tempPath() + QStringLiteral("/") + serverName(id) + QStringLiteral(".lock");
}

bool SingleInstance::sendMessage(const QString& text, int timeoutMs)
{
    const QByteArray frame = InstanceMessage::encode(text);
    if (frame.isEmpty())
        return false;
    QElapsedTimer clock;
    clock.start();
    // All waits share one deadline: of 1000 ms, a connect that took 300 leaves at most 700 for the
    // rest. The clamp at 0 matters because Qt takes -1 as waiting without limit.
    const auto left = [&] { return int(qMax<qint64>(0, timeoutMs - clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(serverName(m_id));
    if (!socket.waitForConnected(left()))
        return false;
    if (socket.write(frame) != frame.size())
        return false;
    // write() may only have buffered the frame, and no event loop runs here to send it.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(left()))
            return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(left()))
            return false;
    char reply = 0;
    return socket.getChar(&reply) && reply == ackByte;
}

void SingleInstance::slotNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Refused before it gets a Connection, so refuse() leaves m_open alone. With 8 open, the
        // ninth ends here.
        if (m_open >= maxConnections) {
            refuse(socket, QStringLiteral("too many connections at once"));
            continue;
        }
        ++m_open;
        auto* connection = new Connection(socket);
        connection->setObjectName(QStringLiteral("instanceConnection"));
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, connection] {
            // A finished exchange also ends in a disconnect, which must not be reported as a
            // refusal.
            if (!connection->done)
                refuse(socket, QStringLiteral("sender closed before the end of its message"));
        });
        connect(&connection->timer, &QTimer::timeout, this,
                [this, socket] { refuse(socket, QStringLiteral("sender stalled")); });
        connection->timer.setSingleShot(true);
        // Started once and not restarted by arriving bytes, so a sender that trickles its message
        // is still dropped when the time is up.
        connection->timer.start(m_readTimeoutMs);
        // Bytes that came before readyRead was connected raise no new signal for themselves.
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    auto* connection = socket->findChild<Connection*>(QStringLiteral("instanceConnection"), Qt::FindDirectChildrenOnly);
    if (!connection || connection->done)
        return;
    while (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->read(readChunk);
        if (bytes.isEmpty())
            break;
        const InstanceMessage::Reader::State state = connection->reader.feed(bytes);
        if (state == InstanceMessage::Reader::Refused) {
            refuse(socket, connection->reader.error());
            return;
        }
    }
    // An incomplete message keeps its state in the reader until more bytes, a disconnect or the
    // timer arrive.
    if (connection->reader.state() != InstanceMessage::Reader::Complete)
        return;
    // Must precede disconnectFromServer(), which can emit disconnected at once and would then lead
    // to refuse().
    connection->done = true;
    connection->timer.stop();
    --m_open;
    const QString text = connection->reader.text();
    socket->write(&ackByte, 1);
    socket->flush();
    socket->disconnectFromServer();
    // Deferred, because this may be running inside one of the socket's own signals.
    socket->deleteLater();
    // Emitted last, when the count and the socket are already settled, whatever the receiver does.
    emit messageReceived(text);
}

void SingleInstance::refuse(QLocalSocket* socket, const QString& reason)
{
    auto* connection = socket->findChild<Connection*>(QStringLiteral("instanceConnection"), Qt::FindDirectChildrenOnly);
    if (connection) {
        // Keeps a second cause, such as a timeout after a refusal, from lowering m_open twice.
        if (connection->done)
            return;
        connection->done = true;
        connection->timer.stop();
        --m_open;
    }
    // abort() can emit disconnected, so the handlers are cut off first.
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
    HLogger::error(QStringLiteral("Refused a message from another instance: ") + reason);
    emit messageRefused(reason);
}

} // namespace zor
