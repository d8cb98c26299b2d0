#pragma once

#include "HandOverLog.h"
#include "app/HandOverMessage.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace tarvex::gui {

// One running copy of the program per user: the first start takes the instance lock and listens on a local
// socket; a later start hands its parameters (app::HandOverMessage) to it over that socket and ends.
//
// Names: the lock and the socket are called `DeveloperName`, "_InstanceCtrl_", the executable's file name in
// upper case, "_" and the user's id, in a folder private to the user (app::InstanceFolder: the runtime
// folder, or one under the cache folder; never a shared one); the socket itself is opened to its user only.
// A lock or socket there that is not the user's own is not trusted: the copy then runs alone. A lock left by
// a copy that was killed is taken over, and its socket replaced.
//
// The hand-over is synchronous: the second start waits until the first has taken the parameters (it answers
// at once, before acting on them) or until a timeout when the first does not answer. No widgets here.
class TRunOnceParam final : public QObject
{
    Q_OBJECT
public:
    using OtherInstanceHandler = std::function<void(const app::HandOverMessage&)>;

    explicit TRunOnceParam(QString developerName, QObject* parent = nullptr);
    ~TRunOnceParam() override;
    Q_DISABLE_COPY_MOVE(TRunOnceParam)

    const QString DeveloperName;

    enum class Role {
        First,  // this copy runs; it listens for later starts
        Second, // another copy runs; hand the parameters over and end
    };
    // Takes the instance lock. A copy that cannot tell (no runtime folder, no socket) runs as the first.
    Role start();
    // Why the first copy does not listen (empty when it does).
    QString listenError() const { return m_listenError; }

    // Second start: hands `message` over, waiting at most `timeoutMs` for the running copy to take it.
    // False, with `error` telling why, when nothing was taken.
    bool handOver(const app::HandOverMessage& message, int timeoutMs, QString* error);

    // First start: called for each message taken, in the order received, from the event loop. Messages
    // taken before a handler is set wait for it.
    void setOnOtherInstance(OtherInstanceHandler handler);

    // The socket's full path and the lock file's.
    QString serverName() const { return m_serverName; }
    QString lockFileName() const { return m_serverName + QStringLiteral(".lock"); }

    // What the running copy answers once it has taken a message, or when it refuses one.
    static constexpr char Taken = 'A';
    static constexpr char Refused = 'R';

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void deliverNext();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_listenError;
    QString m_folderError;
    OtherInstanceHandler m_onOtherInstance;
    std::deque<app::HandOverMessage> m_received;
};

} // namespace tarvex::gui
