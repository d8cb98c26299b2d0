/*
 * Allows one running copy per user through a lock file and a local socket that share one name.
 * start() settles the role: the first copy holds the lock and listens, and a second calls
 * handOver. handOver connects, retrying until its deadline, writes one frame and waits for a
 * one-byte answer. On the listening side each connection collects bytes until
 * HandOverMessage::fromFrame reports a whole or a bad frame. It answers Taken or Refused and
 * queues each taken message. deliverNext then passes the messages to the handler in order, one per
 * event-loop turn.
 */
#include "TRunOnceParam.h"

#include "app/InstanceFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcHandOver, "tarvex.handover", QtWarningMsg)

namespace tarvex::gui {
namespace {

// A connection that has not sent a whole message by then is dropped.
constexpr int kReceiveTimeoutMs = 5000;
// The pause between connection attempts while the running copy is not yet listening.
constexpr int kRetryIntervalMs = 50;

QString userId()
{
#ifdef Q_OS_UNIX
    // The user's id is part of the name, so different users never share a lock or a socket.
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

TRunOnceParam::TRunOnceParam(QString developerName, QObject* parent)
    : QObject(parent), DeveloperName(std::move(developerName))
{
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
    const QString folder = app::InstanceFolder::forThisUser(&m_folderError);
    // When there is no folder, m_serverName stays empty; start() then runs as the first copy and
    // reports m_folderError.
    if (!folder.isEmpty())
        m_serverName = QDir(folder).filePath(DeveloperName + QStringLiteral("_InstanceCtrl_") + executable +
                                             QLatin1Char('_') + userId());
}

TRunOnceParam::~TRunOnceParam()
{
    if (m_server)
        m_server->close();
}

TRunOnceParam::Role TRunOnceParam::start()
{
    if (m_serverName.isEmpty()) {
        m_listenError = m_folderError;
        return Role::First;
    }
    // Only this user can enter the folder; a lock or socket that is not the user's own (or is a link) was
    // not made by this program and is never trusted.
    for (const QString& entry : {lockFileName(), m_serverName}) {
        if (!app::InstanceFolder::isOwnEntry(entry)) {
            m_listenError = QStringLiteral("%1 is not this user's; it is not trusted.").arg(entry);
            return Role::First;
        }
    }
    m_lock = std::make_unique<QLockFile>(lockFileName());
    // The lock is held for the program's life: only a dead holder makes it stale, never its age.
    m_lock->setStaleLockTime(0);
    // tryLock(0) returns at once. LockFailedError means a live process holds the lock, so this
    // copy is the second; any other error leaves it running alone.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return Role::Second;
        m_listenError = QStringLiteral("The instance lock %1 cannot be written.").arg(lockFileName());
        return Role::First;
    }
    // A socket left by a copy that was killed: the lock is ours, so nobody listens on it any more.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        m_listenError = m_server->errorString();
        // Deleted and nulled so that the destructor and setOnOtherInstance see no server that is
        // not listening.
        delete m_server;
        m_server = nullptr;
        return Role::First;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TRunOnceParam::acceptConnections);
    qCInfo(lcHandOver) << "listening on" << m_serverName;
    return Role::First;
}

bool TRunOnceParam::handOver(const app::HandOverMessage& message, int timeoutMs, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray frame = message.toFrame();
    if (frame.isEmpty())
        return fail(QStringLiteral("The parameters are longer than the %1 bytes that can be handed over.")
                        .arg(app::HandOverMessage::MaxFrameSize));
    const QDeadlineTimer deadline(timeoutMs);
    // Clamped to zero so that every wait after the deadline returns at once.
    auto remaining = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };
    const QString noAnswer = QStringLiteral("The running Tarvex did not answer; nothing was handed over.");

    // The running copy may still be starting and not listening yet.
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverName);
        // A refused connection with time left sleeps kRetryIntervalMs and tries again until the
        // deadline passes.
        if (socket.waitForConnected(remaining()))
            break;
        if (deadline.hasExpired())
            return fail(noAnswer);
        QThread::msleep(kRetryIntervalMs);
    }
    socket.write(frame);
    // This loops because one wait may write only part of the frame.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining()))
            return fail(noAnswer);
    }
    // The answer is a single byte: Taken or Refused.
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remaining()))
            return fail(noAnswer);
    }
    char answer = 0;
    socket.getChar(&answer);
    // Any byte other than Taken, Refused included, counts as nothing handed over.
    if (answer != Taken)
        return fail(QStringLiteral("The running Tarvex refused the parameters."));
    qCInfo(lcHandOver) << "handed over" << message.arguments;
    return true;
}

void TRunOnceParam::setOnOtherInstance(OtherInstanceHandler handler)
{
    m_onOtherInstance = std::move(handler);
    if (m_onOtherInstance && m_server)
        qCInfo(lcHandOver) << "accepting hand-overs";
    // Messages queued before a handler existed are delivered from the event loop, not inside this
    // call.
    if (!m_received.empty())
        QTimer::singleShot(0, this, &TRunOnceParam::deliverNext);
}

void TRunOnceParam::acceptConnections()
{
    // Drains every pending connection, because one newConnection signal can stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        serve(socket);
}

void TRunOnceParam::serve(QLocalSocket* socket)
{
    // The socket buffers at most one frame's worth of unread bytes.
    socket->setReadBufferSize(app::HandOverMessage::MaxFrameSize);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The timer's context is the socket, so the timer is dropped when a socket that already
    // answered is deleted first.
    QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] {
        qCInfo(lcHandOver) << "dropped a connection that sent no whole message";
        socket->abort();
        socket->deleteLater();
    });
    // Shared so the bytes outlive each readyRead call and build up across them.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        app::HandOverMessage message;
        const auto status = app::HandOverMessage::fromFrame(*buffer, &message);
        // A partial frame keeps the connection open for more bytes.
        if (status == app::HandOverMessage::Status::Incomplete)
            return;
        // Stops reading, so bytes that arrive after the answer are never parsed again.
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const bool taken = status == app::HandOverMessage::Status::Complete;
        // The answer goes out before the message is acted on, so the sender's wait ends promptly.
        socket->putChar(taken ? Taken : Refused);
        socket->flush();
        socket->disconnectFromServer();
        if (!taken) {
            qCInfo(lcHandOver) << "refused a message of" << buffer->size() << "bytes";
            return;
        }
        qCInfo(lcHandOver) << "taken" << message.arguments << "from" << message.workingFolder;
        m_received.push_back(std::move(message));
        // Deferred so the handler runs from the event loop and not inside the socket's signal.
        QTimer::singleShot(0, this, &TRunOnceParam::deliverNext);
    });
}

void TRunOnceParam::deliverNext()
{
    // With no handler yet, the message stays queued until setOnOtherInstance sets one.
    if (!m_onOtherInstance || m_received.empty())
        return;
    // Taken out of the queue before the handler runs, because a nested event loop may call
    // deliverNext again.
    const app::HandOverMessage message = std::move(m_received.front());
    m_received.pop_front();
    // The handler may show a modal window; the next message is delivered from its event loop.
    if (!m_received.empty())
        QTimer::singleShot(0, this, &TRunOnceParam::deliverNext);
    m_onOtherInstance(message);
}

} // namespace tarvex::gui
