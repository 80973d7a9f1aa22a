#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace zor {

// Keeps one running instance of the program per user: the first process to take the lock file of the id becomes
// the primary and listens on a local socket of the same name; a later one finds the lock held and can hand the
// primary a text. A lock left by a process that died is taken over, and the dead one's socket replaced. The
// primary reads each connection without blocking, refuses bad frames (see InstanceMessage), drops senders that
// stall, and serves a bounded number of connections at once. Lock and socket live in the temporary folder.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& id, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString id() const { return m_id; }
    // True when another live process holds the lock of this id.
    bool isRunning() const { return m_running; }
    // True when this process is the primary and listens for messages.
    bool isListening() const;

    // Sends the text to the primary and waits at most timeoutMs for its acknowledgement. False when no primary
    // listens, the text is too long, or the time ran out. Blocks the calling thread; for a second start only.
    bool sendMessage(const QString& text, int timeoutMs);

    // How long a connection may take to deliver its whole message; 2000 ms unless changed.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    static constexpr int maxConnections = 8;

    // The socket name and the lock file of an id for the current user.
    static QString serverName(const QString& id);
    static QString lockFilePath(const QString& id);

Q_SIGNALS:
    // A whole, well-formed message arrived.
    void messageReceived(const QString& message);
    // A connection was refused or dropped; the reason is logged too.
    void messageRefused(const QString& reason);

private Q_SLOTS:
    void slotNewConnection();

private:
    void readFrom(QLocalSocket* socket);
    void refuse(QLocalSocket* socket, const QString& reason);

    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_running = false;
    int m_readTimeoutMs = 2000;
    int m_open = 0;
};

} // namespace zor
