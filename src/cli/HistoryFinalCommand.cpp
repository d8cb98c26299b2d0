/*
 * Runs "history final" to enter final invoice amounts for one issued proforma, close its final
 * D/A, or both. All options are checked first, and the lines file is read before the store is
 * opened for writing. updateFinal then merges the file into the stored lines and the counts are
 * reported. Closing re-reads the stored lines to count those still pending before calling
 * closeFinal. With both --lines and --close, the import runs first, so the pending count already
 * sees the amounts just entered.
 */
#include "HistoryFinalCommand.h"

#include "HistoryCommandParser.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history final ID [--lines FILE] [--close [--leave-pending]] [--history-db STORE]\n"
    "                                   [--data-dir DIR]\n"
    "FILE: CSV or TSV lines \"code, amount, remark\"; each sets the final amount of the line of its code\n"
    "(importing the same lines again changes nothing); a code the proforma does not have adds a line.\n"
    "--close closes the final D/A: its lines can no longer change. Lines without a final amount are "
    "pending;\n"
    "a final D/A with pending lines is closed only with --leave-pending (they stay out of the variance).\n";

} // namespace

int HistoryFinalCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    const QCommandLineOption linesOption = command.option(
        QStringLiteral("lines"), QStringLiteral("Final invoice lines."), QStringLiteral("FILE"));
    const QCommandLineOption closeOption =
        command.option(QStringLiteral("close"), QStringLiteral("Close the final D/A."));
    const QCommandLineOption pendingOption =
        command.option(QStringLiteral("leave-pending"), QStringLiteral("Close with lines still pending."));
    qint64 id = 0;
    if (const auto done = command.parseIssued(arguments, &id))
        return *done;
    const QCommandLineParser& parser = command.parser();
    // At least one action is required; --leave-pending alone is refused next because it only
    // changes how closing treats pending lines.
    if (!parser.isSet(linesOption) && !parser.isSet(closeOption))
        return command.fail(QStringLiteral("give --lines FILE, --close or both"));
    if (parser.isSet(pendingOption) && !parser.isSet(closeOption))
        return command.fail(QStringLiteral("--leave-pending goes with --close"));

    QByteArray data;
    if (parser.isSet(linesOption)) {
        // The file is read under the limit InputLimits::DescriptionBytes before the store is
        // opened, so a missing or unreadable file ends as a usage error without touching the
        // store.
        QString error;
        const auto read = InputFile::read(parser.value(linesOption), InputLimits::DescriptionBytes,
                                          QStringLiteral("final invoice lines"), &error);
        if (!read)
            return command.fail(error);
        data = *read;
    }
    history::HistoryStore store;
    history::IssuedProforma issued;
    if (const auto done = command.loadIssued(store, id, &issued, HistoryStoreOption::Access::Write))
        return *done;
    if (parser.isSet(linesOption)) {
        // Read, merged and written in one transaction: a final entered at the same time is not lost.
        std::vector<history::FinalLine> lines;
        // importError is kept outside the callback so that a bad file can be told apart from a
        // store failure after updateFinal returns.
        QString importError;
        const Result<void> saved = store.updateFinal(
            id,
            [&](std::vector<history::FinalLine>& stored, QString* error) {
                if (history::FinalLines::import(data, stored, &importError))
                    return true;
                *error = parser.value(linesOption) + QStringLiteral(": ") + importError;
                return false;
            },
            &lines);
        // A non-empty importError means the file's content was at fault, so it is a usage failure
        // with the message saved carries; any other failure of saved comes from the store and ends
        // as a run failure.
        if (!importError.isEmpty())
            return command.fail(saved.message());
        if (!saved)
            return command.runFailed(saved.message());
        // A line counts as entered when finalCents holds a value. Example: 5 lines handed back, 3
        // with amounts, 1 from a new code gives "3 of 5 lines with a final amount, 1 added".
        const auto added = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.added; });
        const auto entered =
            std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.finalCents; });
        context.out << "Issued proforma " << id << ": " << entered << " of " << lines.size()
                    << " lines with a final amount, " << added << " added\n";
    }
    if (parser.isSet(closeOption)) {
        std::vector<history::FinalLine> lines;
        // The lines are read fresh from the store rather than taken from the import, so closing
        // also works when --close is given alone.
        if (const Result<void> read = store.finalLines(id, &lines); !read)
            return command.refuse(read.message());
        const auto pending =
            std::count_if(lines.begin(), lines.end(), [](const auto& l) { return !l.finalCents; });
        // Example: 2 of 7 lines pending and no --leave-pending means refused with nothing closed;
        // with the flag, closeFinal runs and the pending lines stay as they are.
        if (pending > 0 && !parser.isSet(pendingOption))
            return command.refuse(
                QStringLiteral("issued proforma %1: %2 of %3 lines have no final amount yet: "
                               "enter them, or close with --leave-pending to leave them out "
                               "of the variance")
                    .arg(id)
                    .arg(pending)
                    .arg(lines.size()));
        if (const Result<void> closed = store.closeFinal(id); !closed)
            return command.runFailed(closed.message());
        context.out << "Issued proforma " << id << ": final D/A closed\n";
    }
    return ExitOk;
}

} // namespace tarvex::cli
