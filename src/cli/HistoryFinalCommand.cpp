#include "HistoryFinalCommand.h"

#include "HistoryCommandParser.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli history final ID [--lines FILE] [--close] [--history-db STORE] [--data-dir DIR]\n"
    "FILE: CSV or TSV lines \"code, amount, remark\"; a code the proforma does not have adds a line.\n"
    "--close closes the final D/A: its lines can no longer change.\n";

} // namespace

int HistoryFinalCommand::run(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(name(), usage, context);
    QCommandLineParser& parser = command.parser();
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Final invoice lines."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption closeOption(QStringLiteral("close"), QStringLiteral("Close the final D/A."));
    parser.addOptions({linesOption, closeOption});
    bool helped = false;
    if (!command.parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    const qint64 id = command.id();
    if (id == 0)
        return ExitUsage;
    if (!parser.isSet(linesOption) && !parser.isSet(closeOption))
        return command.fail(QStringLiteral("give --lines FILE, --close or both"));

    QByteArray data;
    if (parser.isSet(linesOption)) {
        QString error;
        const auto read = InputFile::read(parser.value(linesOption), InputLimits::DescriptionBytes,
                                          QStringLiteral("final invoice lines"), &error);
        if (!read)
            return command.fail(error);
        data = *read;
    }
    history::HistoryStore store;
    if (!command.openStore(store, HistoryStoreOption::Access::Write))
        return ExitUsage;
    if (parser.isSet(linesOption)) {
        std::vector<history::FinalLine> lines;
        if (const history::HistoryResult loaded = store.finalLines(id, &lines); !loaded)
            return command.refuse(loaded.error);
        QString error;
        if (!history::FinalLines::import(data, lines, &error))
            return command.fail(parser.value(linesOption) + QStringLiteral(": ") + error);
        if (const history::HistoryResult saved = store.saveFinal(id, lines); !saved) {
            context.err << "tarvex-cli history final: " << saved.error << '\n';
            return ExitRunFailed;
        }
        const auto added = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.added; });
        const auto entered = std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.finalCents; });
        context.out << "Issued proforma " << id << ": " << entered << " of " << lines.size()
                    << " lines with a final amount, " << added << " added\n";
    }
    if (parser.isSet(closeOption)) {
        if (const history::HistoryResult closed = store.closeFinal(id); !closed) {
            context.err << "tarvex-cli history final: " << closed.error << '\n';
            return ExitRunFailed;
        }
        context.out << "Issued proforma " << id << ": final D/A closed\n";
    }
    return ExitOk;
}

} // namespace tarvex::cli
