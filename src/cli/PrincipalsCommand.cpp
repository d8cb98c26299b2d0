/*
 * Dispatches the principals command to one of four actions. Each action builds its own
 * HistoryCommandParser over the shared usage text, parses its arguments and opens the history
 * store. list and show read principals through a PrincipalStore and print them as text or indented
 * JSON. import parses a whole TSV file before opening the store for writing, so a malformed file
 * imports nothing. export writes every principal, or one named, to a TSV file.
 */
#include "PrincipalsCommand.h"

#include "HistoryCommandParser.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "history/PrincipalStore.h"
#include "principals/PrincipalTsv.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tarvex::cli {
namespace {

using principals::Principal;

// The shared usage text: every action's parser gets it, and run prints it for --help or a missing
// or unknown action.
const char* const overview =
    "Usage: tarvex-cli principals ACTION [OPTIONS] [--history-db STORE] [--data-dir DIR]\n"
    "  list [--json]                    the principals with their number of rules\n"
    "  show NAME [--json]               one principal with its rules\n"
    "  import FILE.tsv [--replace]      add or update principals from a TSV file, all or nothing\n"
    "  export [NAME] --out FILE.tsv     write every principal (or one) as TSV\n"
    "TSV header: Principal, Valid, Scope, Kind, Value, Remark (tab-separated); Kind percent, amount or "
    "formula;\n"
    "a line with an empty Scope gives a principal's prefunding, currency or terms.\n"
    "STORE: an SQLite file or postgresql://USER@HOST:PORT/DATABASE (password: TARVEX_PG_PASSWORD).\n";

// Formats one rule for show as two spaces, the scope, two spaces, then the kind name and value. "
// valid VALIDITY" and "  (REMARK)" follow only when those fields are non-empty.
QString ruleLine(const principals::AgreedRule& rule)
{
    QString line = QStringLiteral("  ") + rule.scope + QStringLiteral("  ") +
                   principals::ruleKindName(rule.kind) + QLatin1Char(' ') + rule.value;
    if (!rule.validity.isEmpty())
        line += QStringLiteral("  valid ") + rule.validity;
    if (!rule.remark.isEmpty())
        line += QStringLiteral("  (") + rule.remark + QLatin1Char(')');
    return line;
}

int list(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(QStringLiteral("list"), overview, context);
    // The second argument is the message for a missing positional; show and import pass one, while
    // list takes none and passes an empty string.
    command.setCommand(QStringLiteral("principals"), QString());
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("As JSON."));
    command.parser().addOption(jsonOption);
    bool helped = false;
    // parse is told how many positionals follow the action (none here). A help request sets
    // helped, so the exit is ExitOk rather than ExitUsage.
    if (!command.parse(arguments, 0, &helped))
        return helped ? ExitOk : ExitUsage;
    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    std::vector<Principal> all;
    if (const Result<void> listed = history::PrincipalStore(store).list(&all); !listed)
        return command.refuse(listed.message());
    if (command.parser().isSet(jsonOption)) {
        QJsonArray array;
        for (const Principal& p : all)
            array.append(p.toJson());
        context.out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    for (const Principal& p : all)
        context.out << p.name << '\t' << p.rules.size() << (p.rules.size() == 1 ? " rule" : " rules") << '\n';
    return ExitOk;
}

int show(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(QStringLiteral("show"), overview, context);
    command.setCommand(QStringLiteral("principals"), QStringLiteral("a principal's name is required"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("As JSON."));
    command.parser().addOption(jsonOption);
    bool helped = false;
    if (!command.parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    Principal p;
    // parse already required one positional, so value(0) is the given name.
    const QString name = command.parser().positionalArguments().value(0);
    if (const Result<void> loaded = history::PrincipalStore(store).load(name, &p); !loaded)
        return command.refuse(loaded.message());
    if (command.parser().isSet(jsonOption)) {
        context.out << QString::fromUtf8(QJsonDocument(p.toJson()).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The prefunding is printed as a percentage; the second currency and payment terms lines
    // appear only when they are set.
    context.out << p.name << '\n' << "Pre-funding: " << p.prefunding << " %\n";
    if (!p.secondCurrency.isEmpty())
        context.out << "Second currency: " << p.secondCurrency << '\n';
    if (!p.terms.isEmpty())
        context.out << "Payment terms: " << p.terms << '\n';
    context.out << "Rules:" << (p.rules.isEmpty() ? " none" : "") << '\n';
    for (const principals::AgreedRule& rule : p.rules)
        context.out << ruleLine(rule) << '\n';
    return ExitOk;
}

int importTsv(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(QStringLiteral("import"), overview, context);
    command.setCommand(QStringLiteral("principals"), QStringLiteral("a TSV file to import is required"));
    const QCommandLineOption replaceOption(QStringLiteral("replace"),
                                           QStringLiteral("Replace every stored principal."));
    command.parser().addOption(replaceOption);
    bool helped = false;
    if (!command.parse(arguments, 1, &helped))
        return helped ? ExitOk : ExitUsage;
    const QString path = command.parser().positionalArguments().value(0);
    QString error;
    // The file is read under the table size limit before the store is touched. A failed read or
    // TSV parse is refused with nothing stored.
    const auto data =
        InputFile::read(path, InputLimits::TableBytes, QStringLiteral("a table of principals"), &error);
    if (!data)
        return command.refuse(error);
    std::vector<principals::ImportedPrincipal> read;
    if (!principals::PrincipalTsv::read(QString::fromUtf8(*data), &read, &error))
        return command.refuse(path + QStringLiteral(": ") + error + QStringLiteral("; nothing imported"));
    history::HistoryStore store;
    // The store is opened for writing only after the whole file has parsed, so a bad file leaves
    // the store untouched.
    if (!command.openStore(store, HistoryStoreOption::Access::Write))
        return ExitUsage;
    const bool replace = command.parser().isSet(replaceOption);
    // With --replace the import replaces every stored principal; otherwise principals are added or
    // updated.
    if (const Result<void> done = history::PrincipalStore(store).import(read, replace); !done)
        return command.runFailed(done.message());
    // The summary on standard error counts principals and the rules summed over them: two
    // principals with 3 and 4 rules report "2 principal(s), 7 rule(s) imported".
    int rules = 0;
    for (const principals::ImportedPrincipal& p : read)
        rules += static_cast<int>(p.principal.rules.size());
    context.err << "tarvex-cli principals import: " << read.size() << " principal(s), " << rules
                << " rule(s) imported" << (replace ? " (the others removed)" : "") << '\n';
    return ExitOk;
}

int exportTsv(const QStringList& arguments, CliContext& context)
{
    HistoryCommandParser command(QStringLiteral("export"), overview, context);
    command.setCommand(QStringLiteral("principals"), QString());
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("File to write."),
                                       QStringLiteral("FILE"));
    command.parser().addOption(outOption);
    bool helped = false;
    // The trailing 1 lets one positional through beyond the zero required.
    if (!command.parse(arguments, 0, &helped, 1)) // NAME is optional
        return helped ? ExitOk : ExitUsage;
    // --out is required and checked before the store is opened, so a missing or refused target
    // fails early with a usage error.
    if (!command.parser().isSet(outOption))
        return command.fail(QStringLiteral("--out FILE.tsv is required"));
    const QString out = command.parser().value(outOption);
    if (!command.checkOutput(out))
        return ExitUsage;
    history::HistoryStore store;
    if (!command.openStore(store))
        return ExitUsage;
    history::PrincipalStore principals(store);
    std::vector<Principal> chosen;
    const QString name = command.parser().positionalArguments().value(0);
    // Without NAME the whole list is exported. A NAME that fails to load is refused, rather than
    // exporting an empty file.
    if (name.isEmpty()) {
        if (const Result<void> listed = principals.list(&chosen); !listed)
            return command.refuse(listed.message());
    } else {
        Principal p;
        if (const Result<void> loaded = principals.load(name, &p); !loaded)
            return command.refuse(loaded.message());
        chosen.push_back(p);
    }
    // A failed delivery of the TSV text to out exits with ExitRunFailed.
    return command.deliver(out, principals::PrincipalTsv::write(chosen)) ? ExitOk : ExitRunFailed;
}

} // namespace

int PrincipalsCommand::run(const QStringList& arguments, CliContext& context)
{
    // The action is at index 1. rest begins with the action, so each action's parser sees it where
    // a program name would stand.
    const QString action = arguments.value(1);
    const QStringList rest = arguments.mid(1);
    if (action == QLatin1String("list"))
        return list(rest, context);
    if (action == QLatin1String("show"))
        return show(rest, context);
    if (action == QLatin1String("import"))
        return importTsv(rest, context);
    if (action == QLatin1String("export"))
        return exportTsv(rest, context);
    // Only a literal --help as the action prints the usage on standard output with ExitOk. An
    // empty or unknown action prints an error and the usage on standard error with ExitUsage.
    const bool help = action == QLatin1String("--help");
    QTextStream& stream = help ? context.out : context.err;
    if (!help)
        stream << "tarvex-cli principals: "
               << (action.isEmpty() ? QStringLiteral("an action is required")
                                    : QStringLiteral("unknown action '") + action + QLatin1Char('\''))
               << '\n';
    stream << overview;
    return help ? ExitOk : ExitUsage;
}

} // namespace tarvex::cli
