#include "GuiTestMain.h"
#include "HandedFiles.h"
#include "app/HandOverMessage.h"
#include "app/TRunOnceParam.h"
#include "common/ProgramNames.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace tarvex;
using namespace tarvex::gui;

namespace {

// Every date the started programs read or write is in this format.
const DateFormat kDates(QStringLiteral("dd.MM.yyyy"), QLatin1Char('.'));

// The real program, started offscreen in a home of its own, telling what its hand-over does on stderr.
class Program final
{
public:
    Program(const QTemporaryDir& root, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString base = root.path();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvex.handover.info=true"));
        env.insert(QStringLiteral("HOME"), base + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/home/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/home/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("TARVEX_DATA_DIR"), base + QStringLiteral("/data"));
        env.insert(QStringLiteral("TARVEX_REGIONAL"),
                   QStringLiteral("shortdate=dd.MM.yyyy;datesep=.;decimal=.;thousands=,"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(base + QStringLiteral("/work"));
        m_process.start(QStringLiteral(TARVEX_EXE), arguments);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGCONT);
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QProcess& process() { return m_process; }
    // Everything written on stderr so far.
    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }
    bool logged(const QString& text) { return log().contains(text); }
    // Waits for the program to end on its own; its exit code, or -1 when it did not end in time.
    int exitCode(int timeoutMs = 15000)
    {
        if (!m_process.waitForFinished(timeoutMs))
            return -1;
        log();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }

private:
    QProcess m_process;
    QString m_log;
};

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

class SingleInstanceTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir root(m_root->path());
        for (const char* folder : {"home", "runtime", "data", "work"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void cleanup() { m_root.reset(); }

    void aSecondStartHandsItsFilesToTheFirst()
    {
        Program first(*m_root, {});
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("accepting hand-overs")), 20000);
        const QString work = m_root->filePath(QStringLiteral("work"));
        QVERIFY(test::copyDefaultTariffs(work + QStringLiteral("/Other.trf")));
        QVERIFY(test::copyDefaultTariffs(work + QStringLiteral("/Third.trf")));
        const QString profile = work + QStringLiteral("/Aegean Star.vdt");
        test::writeProfile(profile, QStringLiteral("Aegean Star"), kDates);

        // A tariffs file named relative to the second start's folder.
        Program second(*m_root, {QStringLiteral("Other.trf")});
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("tariffs loaded from ") +
                                              quoted(work + QStringLiteral("/Other.trf"))),
                                 10000);

        // A vessel profile opens the call wizard on it.
        Program third(*m_root, {profile});
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("call wizard shown on ") + quoted(profile) +
                                              QStringLiteral(" vessel \"Aegean Star\"")),
                                 10000);

        // No parameters: the running window comes to the front, nothing else.
        Program fourth(*m_root, {});
        QCOMPARE(fourth.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("brought to the front with QList()")), 10000);

        // A tariffs file while the wizard is open: loaded, and the wizard reset onto its profile.
        Program fifth(*m_root, {QStringLiteral("Third.trf")});
        QCOMPARE(fifth.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("call wizard reset onto ") + quoted(profile)),
                                 10000);
        QVERIFY(first.logged(QStringLiteral("tariffs loaded from ") +
                             quoted(work + QStringLiteral("/Third.trf"))));
        QCOMPARE(first.process().state(), QProcess::Running);
    }

    void aKilledFirstLeavesNoLockBehind()
    {
        {
            Program killed(*m_root, {});
            QTRY_VERIFY_WITH_TIMEOUT(killed.logged(QStringLiteral("accepting hand-overs")), 20000);
            killed.process().kill();
            QVERIFY(killed.process().waitForFinished(5000));
        }
        Program next(*m_root, {});
        QTRY_VERIFY_WITH_TIMEOUT(next.logged(QStringLiteral("accepting hand-overs")), 20000);
        Program later(*m_root, {});
        QCOMPARE(later.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(next.logged(QStringLiteral("brought to the front")), 10000);
    }

    void aHungFirstMakesTheSecondGiveUp()
    {
        Program first(*m_root, {});
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("accepting hand-overs")), 20000);
        ::kill(pid_t(first.process().processId()), SIGSTOP);
        Program second(*m_root, {QStringLiteral("notes.txt")});
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.log().contains(QStringLiteral("did not answer; nothing was handed over")));
        ::kill(pid_t(first.process().processId()), SIGCONT);
    }

    void parametersTooLongForTheHandOverAreNotSent()
    {
        Program first(*m_root, {});
        QTRY_VERIFY_WITH_TIMEOUT(first.logged(QStringLiteral("accepting hand-overs")), 20000);
        Program second(*m_root, {QString(40000, QLatin1Char('a')) + QStringLiteral(".trf")});
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(second.log().contains(QStringLiteral("longer than the 65536 bytes")));
        QVERIFY(!first.logged(QStringLiteral("taken")));
    }

    // The running copy's side, in this process: whatever a stranger sends that is not one good message is
    // refused and reaches nobody; good messages arrive in order once a handler is there.
    void badMessagesAreRefusedWithoutEffect()
    {
        qputenv("XDG_RUNTIME_DIR", m_root->filePath(QStringLiteral("runtime")).toLocal8Bit());
        TRunOnceParam first(ProgramNames::organisation());
        QCOMPARE(first.start(), TRunOnceParam::Role::First);
        QVERIFY2(first.listenError().isEmpty(), qPrintable(first.listenError()));
        QVERIFY(
            first.serverName().startsWith(m_root->filePath(QStringLiteral("runtime/Brantok_InstanceCtrl_"))));
        QCOMPARE(QFile::permissions(first.serverName()) &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());

        QByteArray tooLong(4, '\0');
        qToBigEndian(quint32(app::HandOverMessage::MaxFrameSize), tooLong.data());
        const QByteArray good = app::HandOverMessage{QStringLiteral("/w"), {QStringLiteral("p")}}.toFrame();
        const struct
        {
            const char* what;
            QByteArray bytes;
            char answer;
        } cases[] = {
            {"garbage", QByteArray("\x00\x00\x00\x05hello", 9), TRunOnceParam::Refused},
            {"a length beyond the limit", tooLong + QByteArray(100, 'x'), TRunOnceParam::Refused},
            {"a good message and more", good + "more", TRunOnceParam::Refused},
        };
        std::vector<app::HandOverMessage> received;
        for (const auto& c : cases) {
            QLocalSocket socket;
            socket.connectToServer(first.serverName());
            QVERIFY2(socket.waitForConnected(2000), c.what);
            socket.write(c.bytes);
            QTRY_VERIFY2(socket.bytesAvailable() > 0 || socket.state() != QLocalSocket::ConnectedState,
                         c.what);
            char answer = 0;
            socket.getChar(&answer);
            QCOMPARE(answer, c.answer);
        }
        first.setOnOtherInstance([&received](const app::HandOverMessage& m) { received.push_back(m); });
        QCoreApplication::processEvents();
        QVERIFY(received.empty());

        // A second start in this process hands over to the first, twice; both arrive, in order.
        TRunOnceParam second(ProgramNames::organisation());
        QCOMPARE(second.start(), TRunOnceParam::Role::Second);
        for (const char* file : {"one.trf", "two.vdt"}) {
            // The second waits for the answer while this thread's event loop lets the first give it.
            std::atomic<int> taken{-1};
            QString error;
            const app::HandOverMessage message{QStringLiteral("/w"),
                                               {QStringLiteral("tarvex"), QString::fromLatin1(file)}};
            std::thread sender([&] { taken = second.handOver(message, 5000, &error) ? 1 : 0; });
            QTRY_VERIFY(taken != -1);
            sender.join();
            QVERIFY2(taken == 1, qPrintable(error));
        }
        QTRY_COMPARE(received.size(), size_t(2));
        QCOMPARE(received.at(0).arguments.at(1), QStringLiteral("one.trf"));
        QCOMPARE(received.at(1).arguments.at(1), QStringLiteral("two.vdt"));
    }

    // When the runtime folders are unusable (another user's), the lock and socket go to a private folder
    // under the cache folder, never to the shared temporary folder where another user could plant them; and
    // a lock that is not the user's own is not trusted (the copy runs alone rather than hand its files to
    // whoever made it).
    void onlyAPrivateFolderHoldsTheLock()
    {
        if (::geteuid() != 0)
            QSKIP("folders and locks of another user's need root");
        const QString shared = m_root->filePath(QStringLiteral("tmp"));
        const QString othersRuntime = m_root->filePath(QStringLiteral("others-runtime"));
        const QString fallbackRuntime = shared + QStringLiteral("/runtime-root");
        for (const QString& folder : {shared, othersRuntime, fallbackRuntime})
            QVERIFY(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(shared).constData(), 01777);
        for (const QString& folder : {othersRuntime, fallbackRuntime}) {
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        }
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", shared.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", othersRuntime.toLocal8Bit());
        TRunOnceParam first(ProgramNames::organisation());
        TRunOnceParam planted(ProgramNames::organisation());
        qputenv("TMPDIR", oldTmp);

        const QString privateFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                                      QStringLiteral("/tarvex-instance");
        QVERIFY2(first.serverName().startsWith(privateFolder + QStringLiteral("/Brantok_InstanceCtrl_")),
                 qPrintable(first.serverName()));
        QCOMPARE(first.start(), TRunOnceParam::Role::First);
        QVERIFY2(first.listenError().isEmpty(), qPrintable(first.listenError()));
        QCOMPARE(QFile::permissions(privateFolder) &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());

        // The lock handed to another user: the next start does not trust it.
        QVERIFY(::chown(QFile::encodeName(first.lockFileName()).constData(), 65534, 65534) == 0);
        QCOMPARE(planted.start(), TRunOnceParam::Role::First);
        QVERIFY2(planted.listenError().contains(QStringLiteral("is not this user's")),
                 qPrintable(planted.listenError()));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

TARVEX_GUI_TEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
