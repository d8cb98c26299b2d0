/*
 * Runs `tarvex-cli eval`: it parses and checks every option, builds a TEditExp from the one
 * formula and any --var rows, and prints the value text, error code and message as one plain line
 * or as a single JSON object. The exit code reports only usage errors, never the formula's own
 * code.
 */
#include "EvalCommand.h"

#include "formula/EditExp.h"
#include "formula/VariableTable.h"

#include <QCommandLineParser>

#include <charconv>

namespace tarvex::cli {
namespace {

// The shortest text that reads back as the same double, for machines.
QString jsonNumber(double value)
{
    char buffer[32];
    // Without a format, std::to_chars writes the shortest text that reads back as the same double,
    // and 32 chars hold any such text. Adding 0.0 turns -0.0 into +0.0, so a negative zero prints
    // as 0.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0); // no "-0"
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString jsonString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\';
        if (c.unicode() < 0x20)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    quoted += u'"';
    return quoted;
}

} // namespace

QString EvalCommand::name() const
{
    return QStringLiteral("eval");
}

QString EvalCommand::summary() const
{
    return QStringLiteral("Evaluate a tariff formula");
}

int EvalCommand::run(const QStringList& arguments, CliContext& context)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Evaluates FORMULA as the fee calculation does. With --var, "
                       "[NAME] in the formula is replaced by VALUE."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    const QCommandLineOption varOption(QStringLiteral("var"),
                                       QStringLiteral("A row of the variables table (repeatable)."),
                                       QStringLiteral("NAME=VALUE"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    parser.addOption(helpOption);
    parser.addOption(varOption);
    parser.addOption(jsonOption);
    parser.addPositionalArgument(QStringLiteral("formula"),
                                 QStringLiteral("The formula; put -- before one that starts with \"-\"."));
    if (!parser.parse(arguments)) {
        context.err << "tarvex-cli eval: " << parser.errorText() << '\n' << parser.helpText();
        return ExitUsage;
    }
    if (parser.isSet(helpOption)) {
        context.out << parser.helpText();
        return ExitOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        context.err << "tarvex-cli eval: give exactly one formula\n" << parser.helpText();
        return ExitUsage;
    }

    VariableTable table;
    for (const QString& row : parser.values(varOption)) {
        // The row splits at its first '=', so the value may hold more of them: "a=b=c" gives name
        // a and value b=c. A row without '=' (index -1) or with an empty name (index 0) is refused
        // before anything is evaluated.
        const qsizetype equals = row.indexOf(u'=');
        if (equals <= 0) {
            context.err << "tarvex-cli eval: --var needs NAME=VALUE, got '" << row << "'\n";
            return ExitUsage;
        }
        table.addVariable(row.left(equals), row.mid(equals + 1));
    }

    TEditExp exp;
    // The table is attached only when --var was given. Otherwise the expression gets a null table
    // and variables are switched off.
    const bool useVariables = parser.isSet(varOption);
    exp.SetUseVar(useVariables);
    exp.SetVarGrid(useVariables ? &table : nullptr);
    exp.SetText(positional.first());
    // ValueText is taken in both output modes, before LastValue, ErrorCode and ErrorMessage are
    // read.
    const QString valueText = exp.ValueText();
    if (parser.isSet(jsonOption)) {
        context.out << "{\"value\": " << jsonNumber(exp.LastValue()) << ", \"code\": " << exp.ErrorCode()
                    << ", \"message\": " << jsonString(exp.ErrorMessage()) << "}\n";
    } else {
        context.out << valueText << ' ' << exp.ErrorCode() << ' ' << exp.ErrorMessage() << '\n';
    }
    return ExitOk;
}

} // namespace tarvex::cli
