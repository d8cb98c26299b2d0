#include "CompareCommand.h"

#include "MatrixInputs.h"

#include "common/AtomicFileWriter.h"
#include "common/DataFolder.h"
#include "common/OutputPath.h"
#include "settings/SettingsModel.h"
#include "wizard/PortComparison.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonDocument>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli compare --call FILE (--tariffs FILE.trf)... [--data-dir DIR] [--jobs N]\n"
    "                          [--json | --format txt|csv|html] [--out FILE]\n"
    "FILE: a vessel profile .vdt or a call description .json.\n";

} // namespace

int CompareCommand::run(const QStringList& arguments, CliContext& context)
{
    const QString prefix = QStringLiteral("tarvex-cli compare");
    if (asksForHelp(arguments)) {
        context.out << usage;
        return ExitOk;
    }
    QCommandLineParser parser;
    const QCommandLineOption callOption(QStringLiteral("call"), QStringLiteral("The call."), QStringLiteral("FILE"));
    const QCommandLineOption tariffsOption(QStringLiteral("tariffs"), QStringLiteral("A port's tariffs."),
                                           QStringLiteral("FILE.trf"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"), QStringLiteral("The data folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption jobsOption(QStringLiteral("jobs"), QStringLiteral("Estimates at once."),
                                        QStringLiteral("N"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON."));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("txt, csv or html."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("File to write."), QStringLiteral("FILE"));
    parser.addOptions({callOption, tariffsOption, dataOption, jobsOption, json, format, out});
    const auto fail = [&](const QString& why) {
        context.err << prefix << ": " << why << '\n' << usage;
        return ExitUsage;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
    if (parser.values(callOption).size() != 1)
        return fail(QStringLiteral("give one --call FILE"));
    if (parser.values(tariffsOption).isEmpty())
        return fail(QStringLiteral("give at least one --tariffs FILE.trf"));
    const QString kind = parser.isSet(format) ? parser.value(format).toLower() : QStringLiteral("txt");
    if (kind != QLatin1String("txt") && kind != QLatin1String("csv") && kind != QLatin1String("html"))
        return fail(QStringLiteral("unknown format ") + parser.value(format) + QStringLiteral(" (txt, csv or html)"));
    if (parser.isSet(json) && parser.isSet(format))
        return fail(QStringLiteral("give either --json or --format"));
    int jobs = 0;
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        jobs = parser.value(jobsOption).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256)
            return fail(QStringLiteral("--jobs: a whole number from 1 to 256 expected"));
    }
    QString dataFolder = DataFolder::path();
    if (parser.isSet(dataOption)) {
        dataFolder = QFileInfo(parser.value(dataOption)).absoluteFilePath();
        if (!QFileInfo(dataFolder).isDir())
            return fail(QStringLiteral("no folder ") + parser.value(dataOption));
    }
    const QStringList tariffsPaths = parser.values(tariffsOption);
    QString error;
    if (parser.isSet(out)) {
        const QString overwritten =
            OutputPath::inputNamedBy(parser.value(out), QStringList(tariffsPaths) << parser.value(callOption));
        if (!overwritten.isEmpty())
            return fail(OutputPath::refusal(overwritten));
        if (!AtomicFileWriter::checkWritable(parser.value(out), &error))
            return fail(error);
    }
    const QList<calc::MatrixCall> calls = calc::MatrixCall::fromFile(parser.value(callOption));
    if (calls.size() != 1)
        return fail(parser.value(callOption) + QStringLiteral(": one call expected"));
    if (!calls.first().unreadable.isEmpty())
        return fail(parser.value(callOption) + QStringLiteral(": ") + calls.first().unreadable);
    std::vector<tariffs::TariffsFileImage> images;
    for (const QString& path : tariffsPaths) {
        auto image = MatrixInputs::readTariffs(path, prefix, context.err);
        if (!image)
            return ExitUsage;
        images.push_back(std::move(*image));
    }

    settings::SettingsModel settings;
    settings.create(dataFolder);
    calc::EstimateMatrix::Options options;
    options.workers = jobs;
    options.settings = calc::EstimateSettings::fromSettings(settings);
    options.dataFolder = dataFolder;
    calc::EstimateMatrix matrix(calls, images, options);
    const calc::PortComparison comparison =
        calc::PortComparison::from(calls.first(), tariffsPaths, matrix.run());

    QString report;
    if (parser.isSet(json))
        report = QString::fromUtf8(QJsonDocument(comparison.toJson()).toJson(QJsonDocument::Indented));
    else if (kind == QLatin1String("csv"))
        report = comparison.toCsv();
    else if (kind == QLatin1String("html"))
        report = comparison.toHtml();
    else
        report = comparison.toText();
    bool failed = false;
    for (const calc::PortComparison::Port& port : comparison.ports) {
        if (!port.error.isEmpty()) {
            context.err << prefix << ": " << port.tariffs << ": " << port.error << '\n';
            failed = true;
        }
        for (const QString& problem : port.problems)
            context.err << prefix << ": " << port.tariffs << ": " << problem << '\n';
    }
    if (parser.isSet(out)) {
        if (!AtomicFileWriter::write(parser.value(out), report.toUtf8(), &error)) {
            context.err << prefix << ": " << error << '\n';
            return ExitRunFailed;
        }
    } else {
        context.out << report;
        context.out.flush();
    }
    return failed ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
