/*
 * Runs the batch form of the estimate command: it parses the options, reads the calls and one
 * tariffs file, and gives each call its own output name. It refuses to start if any output would
 * overwrite an input or the folder cannot be written, then lets EstimateMatrix estimate the calls.
 * A finish callback, held to one thread at a time by a mutex, composes each whole call's proforma
 * and writes it as JSON or through the exporter; a failed write is added to that call's problems.
 * From the returned cells, summaryOf builds summary.csv and counts the failed calls, and that
 * count decides the exit code.
 */
#include "BatchEstimateCommand.h"

#include "CliFiles.h"
#include "CommandCall.h"
#include "MatrixInputs.h"

#include "common/AtomicFileWriter.h"
#include "common/OutputPath.h"
#include "common/ScriptedPrompt.h"
#include "proforma/EstimateJson.h"
#include "proforma/ExportFormat.h"
#include "proforma/ExportSettings.h"
#include "proforma/ProformaExporter.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"
#include "wizard/EstimateSession.h"
#include "wizard/TariffsImpact.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <mutex>

namespace tarvex::cli {
namespace {

// CommandCall::fail prints this after every usage error, and help() starts with it.
const char* const usage =
    "Usage: tarvex-cli estimate --tariffs FILE.trf --calls FILE|DIR... --out-dir DIR\n"
    "                           [--format txt|pdf|html|doc|rtf|json] [--jobs N] [--data-dir DIR]\n"
    "FILE: a vessel profile .vdt, a call description .json or a table of calls .tsv; DIR: a folder of "
    "them.\n";

// The file name of a call's proforma: the call's name without its file's suffix, every character that is
// not a letter, digit, space, dot, dash or underscore replaced; names that meet get "-2", "-3" ...
QStringList outputNames(const QList<wizard::MatrixCall>& calls, const QString& extension)
{
    // Anything other than letters, digits, space, dot, dash or underscore becomes "_", so a name
    // cannot carry a path separator.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 ._-]"));
    // The lookahead strips a known suffix at the end or just before a ':'; for example
    // "ships.tsv:3" becomes "ships:3", then "ships-3" after the colon is replaced.
    static const QRegularExpression suffix(QStringLiteral("\\.(vdt|json|tsv|txt)(?=$|:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // summary.csv is reserved before any call is named, and names are compared lower-cased, so
    // "Tug.txt" and "tug.txt" count as meeting.
    QSet<QString> taken{QStringLiteral("summary.csv")};
    for (const wizard::MatrixCall& call : calls) {
        QString base = call.name;
        base.remove(suffix);
        base.replace(QLatin1Char(':'), QLatin1Char('-'));
        base.replace(unsafe, QStringLiteral("_"));
        base = base.trimmed();
        // An empty name, or one starting with a dot, gets "call" in front: "" becomes "call" and
        // ".x" becomes "call.x".
        if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
            base.prepend(QStringLiteral("call"));
        QString name = base + QLatin1Char('.') + extension;
        // For example, three calls named "Tug" give "Tug.txt", "Tug-2.txt" and "Tug-3.txt"; each
        // candidate is checked against every name taken so far.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = base + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + extension;
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

// A field is quoted only when it holds a comma, quote or newline, and inner quotes are doubled:
// a"b,c becomes "a""b,c".
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Why the proformas `names` and the summary may not be written in `outDir`: one of them is an input, or the
// folder cannot be written. Empty when they may.
QString targetsProblem(const QDir& outDir, const QStringList& names, const QStringList& read)
{
    QStringList written = names;
    written << QStringLiteral("summary.csv");
    // Every file to be written, the summary included, is checked against every input before any
    // estimate runs, so a bad --out-dir fails early.
    for (const QString& name : written) {
        if (const QString overwritten = OutputPath::inputNamedBy(outDir.filePath(name), read);
            !overwritten.isEmpty())
            return OutputPath::refusal(overwritten);
    }
    QString error;
    // Writability is probed once, with the summary's path standing for the whole folder.
    if (!AtomicFileWriter::checkWritable(outDir.filePath(QStringLiteral("summary.csv")), &error))
        return error;
    return {};
}

// The summary of the calls, a CSV line each (file written, grand total, status and reasons); the calls not
// estimated whole are told on standard error and counted in `failed`.
QString summaryOf(const QList<wizard::MatrixCall>& calls, const std::vector<wizard::MatrixCell>& cells,
                  const QStringList& names, const CommandCall& command, std::size_t* failed)
{
    QString summary = QStringLiteral("call,file,grandTotal,status,reason\n");
    for (const wizard::MatrixCell& cell : cells) {
        const QString name = calls.at(cell.call).name;
        const bool whole = cell.whole();
        QStringList reasons = cell.problems;
        // The cell's error, when there is one, goes before its problems in the reason column.
        if (!cell.error.isEmpty())
            reasons.prepend(cell.error);
        // A call that is not whole is both told on standard error and counted; run turns any
        // nonzero count into ExitRunFailed.
        if (!whole) {
            ++*failed;
            command.tell({name + QStringLiteral(": ") + reasons.join(QStringLiteral("; "))});
        }
        // The file column stays empty for a call that is not whole, because no proforma was
        // written for it. The total is shown whenever the cell was estimated, even when the call
        // is reported failed, and it is printed with two decimals.
        summary += csvField(name) + QLatin1Char(',') + (whole ? csvField(names.at(cell.call)) : QString()) +
                   QLatin1Char(',') +
                   (cell.estimated() ? QString::number(wizard::cents(cell.grandTotal), 'f', 2) : QString()) +
                   QLatin1Char(',') + (whole ? QStringLiteral("ok") : QStringLiteral("failed")) +
                   QLatin1Char(',') + csvField(reasons.join(QStringLiteral("; "))) + QLatin1Char('\n');
    }
    return summary;
}

} // namespace

// No parsing is done here, so a "--calls" that appears as another option's value also selects the
// batch form.
bool BatchEstimateCommand::wanted(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--calls") || argument.startsWith(QLatin1String("--calls=")))
            return true;
    }
    return false;
}

int BatchEstimateCommand::run(const QStringList& arguments, CliContext& context)
{
    CommandCall command(QStringLiteral("tarvex-cli estimate"), QString::fromUtf8(usage), context);
    const QString& prefix = command.prefix();
    const QCommandLineOption tariffsOption = command.option(
        QStringLiteral("tariffs"), QStringLiteral("The tariffs file."), QStringLiteral("FILE.trf"));
    const QCommandLineOption outDirOption = command.option(
        QStringLiteral("out-dir"), QStringLiteral("The folder of the proformas."), QStringLiteral("DIR"));
    const QCommandLineOption formatOption =
        command.option(QStringLiteral("format"), QStringLiteral("txt, pdf, html, doc, rtf or json."),
                       QStringLiteral("FORMAT"));
    MatrixInputs inputs(command, false);
    // parse returns a code when it has handled the call itself: ExitOk after printing help, or
    // ExitUsage after a parse error.
    if (const auto done = command.parse(arguments))
        return *done;
    const QCommandLineParser& parser = command.parser();
    // With least and most both 0, the first positional argument is rejected as unexpected.
    if (!command.checkPositionals(0, 0, {}))
        return ExitUsage;
    // Checking that the value count is exactly 1 rejects both a missing --tariffs and a repeated
    // one.
    if (parser.values(tariffsOption).size() != 1)
        return command.fail(QStringLiteral("give one --tariffs FILE.trf"));
    if (parser.values(outDirOption).size() != 1)
        return command.fail(QStringLiteral("--out-dir DIR is required with --calls"));
    // The format defaults to txt and is lower-cased first. json is written here rather than by the
    // exporter, so it maps to ExportFormat::None and skips the unknown-format check.
    const QString kind =
        parser.isSet(formatOption) ? parser.value(formatOption).toLower() : QStringLiteral("txt");
    const bool json = kind == QLatin1String("json");
    const proforma::ExportFormat format =
        json ? proforma::ExportFormat::None : proforma::exportFormatFromName(kind);
    // Clipboard is refused along with names the exporter does not know.
    if (!json && (format == proforma::ExportFormat::None || format == proforma::ExportFormat::Clipboard))
        return command.fail(QStringLiteral("unknown format ") + kind +
                            QStringLiteral(" (txt, pdf, html, doc, rtf or json)"));
    if (!inputs.read())
        return ExitUsage;

    const QDir outDir(parser.value(outDirOption));
    // mkpath also creates any missing parent folders.
    if (!outDir.exists() && !QDir().mkpath(outDir.path()))
        return command.fail(QStringLiteral("cannot make the folder ") + outDir.path());
    const QString tariffsPath = parser.value(tariffsOption);
    const QStringList names =
        outputNames(inputs.calls(), json ? QStringLiteral("json") : proforma::exportFormatExtension(format));
    // Every file the run reads is listed here: the tariffs file, each --calls value as given and
    // each call's profile, so targetsProblem can refuse an output that would replace any of them.
    QStringList read{tariffsPath};
    read << parser.values(QStringLiteral("calls"));
    for (const wizard::MatrixCall& call : inputs.calls()) {
        if (!call.profilePath.isEmpty())
            read << call.profilePath;
    }
    if (const QString problem = targetsProblem(outDir, names, read); !problem.isEmpty())
        return command.fail(problem);
    // readTariffs has already printed why it failed, so only the exit code is left to return.
    auto image = CliFiles::readTariffs(tariffsPath, prefix, context.err);
    if (!image)
        return ExitUsage;
    const std::vector<tariffs::TariffsFileImage> images{*image};

    settings::SettingsModel settings;
    settings.create(inputs.dataFolder());
    QSettings stored;
    // The export options are fixed once, before the matrix runs, so every call is exported with
    // the same options.
    const proforma::ExportOptions exportOptions = proforma::ExportSettings::proformaOptions(settings, stored);

    // The targets' paths are made here: a QDir is not to be used from several threads at once.
    QStringList targets;
    for (const QString& name : names)
        targets << outDir.filePath(name);

    wizard::EstimateMatrix::Options options = inputs.options(settings);
    // Each worker writes the proformas of its calls, one worker at a time: the estimates run side by side,
    // the composing and exporting (over the shared settings and export options) do not.
    std::mutex writing;
    // The matrix runs this once per finished cell, possibly from several worker threads. Cells
    // that are not whole are skipped, so a failed call leaves no file.
    options.finish = [&](const wizard::EstimateMatrix::Finished& done) {
        if (!done.cell.whole())
            return;
        const std::lock_guard<std::mutex> lock(writing);
        proforma::ProformaText::Context sheetContext;
        sheetContext.subjectOperation = done.book.subjectOperation();
        sheetContext.subjectName = done.book.subjectName();
        if (!done.call.profilePath.isEmpty())
            sheetContext.profileName = QFileInfo(done.call.profilePath).completeBaseName();
        const proforma::Proforma sheet =
            proforma::ProformaText::compose(done.session.model(), settings, sheetContext);
        // cell.call indexes calls, names and targets alike, since all three were built from
        // inputs.calls() in the same order.
        const QString& target = targets.at(done.cell.call);
        QString why;
        if (json) {
            const QByteArray bytes =
                QJsonDocument(proforma::estimateJson(done.session.model(), sheet, &done.prompt))
                    .toJson(QJsonDocument::Indented);
            // A failed write does not stop the batch: the reason joins the cell's problems, so
            // summaryOf can report it.
            if (!AtomicFileWriter::write(target, bytes, &why))
                done.cell.problems << why;
        } else if (const Result<QString> result =
                       proforma::ProformaExporter::writeFile(format, sheet, exportOptions, target);
                   !result.ok()) {
            done.cell.problems << result.message();
        }
    };
    wizard::EstimateMatrix matrix(inputs.calls(), images, options);
    const std::vector<wizard::MatrixCell> cells = matrix.run(MatrixInputs::progressTo(context.err, prefix));

    std::size_t failed = 0;
    const QString summary = summaryOf(inputs.calls(), cells, names, command, &failed);
    QString error;
    // The summary is written even when some calls failed; only a failure to write it ends the run
    // with ExitRunFailed, and then the count line is not printed.
    if (!AtomicFileWriter::write(outDir.filePath(QStringLiteral("summary.csv")), summary.toUtf8(), &error))
        return command.runFailed(error);
    // For example, with 10 calls of which 2 failed, this prints "8 of 10 calls estimated".
    context.err << prefix << ": " << cells.size() - failed << " of " << inputs.calls().size()
                << " calls estimated, proformas in " << outDir.path() << '\n';
    return failed > 0 ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
