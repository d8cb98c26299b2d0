// A second process for the history tests: records proformas into a store, or stops inside a write
// transaction and waits there to be killed.
//
//   history_writer STORE pause          record one proforma; print "inside" within its transaction, then wait
//   history_writer STORE record N TAG   record N proformas of vessels "TAG-1" .. "TAG-N"; print "done"
//   history_writer STORE final ID LINE  import one invoice line ("PA10\t100") into the final D/A of ID as
//                                       `tarvex-cli history final` does, lingering 100 ms inside the write

#include "HistoryFixture.h"

#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

using namespace tarvex::history;
using tarvex::Result;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    HistoryConnection connection;
    QString error;
    if (args.size() < 3 || !HistoryConnection::parse(args.at(1), &connection, &error)) {
        std::fprintf(stderr, "usage: history_writer STORE (pause | record N TAG)\n");
        return 2;
    }
    HistoryStore store;
    if (const Result<void> opened = store.open(connection); !opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.message()));
        return 1;
    }
    if (args.at(2) == QLatin1String("pause")) {
        store.setTransactionHook([] {
            std::printf("inside\n");
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
        IssuedProforma issued = test::sampleIssued(QStringLiteral("Killed"), QStringLiteral("kim"),
                                                   QDateTime::currentDateTimeUtc());
        static_cast<void>(store.record(issued));
        return 1; // not reached: the test kills the process inside the transaction
    }
    if (args.at(2) == QLatin1String("final")) {
        store.setTransactionHook([] { QThread::msleep(100); });
        const qint64 id = args.value(3).toLongLong();
        const QByteArray data = args.value(4).toUtf8();
        const Result<void> done = store.updateFinal(id, [&data](std::vector<FinalLine>& lines, QString* why) {
            return FinalLines::import(data, lines, why);
        });
        if (!done) {
            std::fprintf(stderr, "%s\n", qPrintable(done.message()));
            return 1;
        }
        return 0;
    }
    const int count = args.value(3).toInt();
    for (int i = 1; i <= count; ++i) {
        IssuedProforma issued = test::sampleIssued(args.value(4) + QLatin1Char('-') + QString::number(i),
                                                   QStringLiteral("ana"), QDateTime::currentDateTimeUtc());
        if (const Result<void> recorded = store.record(issued); !recorded) {
            std::fprintf(stderr, "%s\n", qPrintable(recorded.message()));
            return 1;
        }
    }
    std::printf("done\n");
    return 0;
}
