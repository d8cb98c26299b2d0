#include "TariffsImpactCommand.h"

#include "MatrixInputs.h"
#include "TariffsDiffCommand.h"

#include "common/AtomicFileWriter.h"
#include "common/OutputPath.h"
#include "settings/SettingsModel.h"
#include "wizard/TariffsImpact.h"

#include <QJsonDocument>

namespace tarvex::cli {
namespace {

const char* const usage =
    "Usage: tarvex-cli tariffs impact OLD.trf NEW.trf (--calls FILE|DIR... | --history [--vessel TEXT]\n"
    "                  [--operator NAME] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--text TEXT] [--history-db STORE])\n"
    "                  [--jobs N] [--threshold PERCENT] [--data-dir DIR] [--json | --format txt|csv|html]\n"
    "                  [--out FILE]\n";

} // namespace

int TariffsImpactCommand::run(const QStringList& arguments, CliContext& context)
{
    const QString prefix = QStringLiteral("tarvex-cli tariffs impact");
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("OLD.trf"), QStringLiteral("the former tariffs"));
    parser.addPositionalArgument(QStringLiteral("NEW.trf"), QStringLiteral("the new tariffs"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON."));
    const QCommandLineOption format(QStringLiteral("format"), QStringLiteral("txt, csv or html."),
                                    QStringLiteral("FORMAT"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("File to write instead of stdout."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption threshold(QStringLiteral("threshold"),
                                       QStringLiteral("Percent above which a change is counted (10)."),
                                       QStringLiteral("PERCENT"));
    parser.addOptions({json, format, out, threshold});
    MatrixInputs inputs(parser, true);
    const auto fail = [&](const QString& why) {
        context.err << prefix << ": " << why << '\n' << usage;
        return ExitUsage;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.positionalArguments().size() != 2)
        return fail(QStringLiteral("give the old and the new tariffs file"));
    const QString kind = parser.isSet(format) ? parser.value(format).toLower() : QStringLiteral("txt");
    if (kind != QLatin1String("txt") && kind != QLatin1String("csv") && kind != QLatin1String("html"))
        return fail(QStringLiteral("unknown format ") + parser.value(format) + QStringLiteral(" (txt, csv or html)"));
    if (parser.isSet(json) && parser.isSet(format))
        return fail(QStringLiteral("give either --json or --format"));
    double percent = 10;
    if (parser.isSet(threshold)) {
        bool ok = false;
        percent = parser.value(threshold).toDouble(&ok);
        if (!ok || percent < 0)
            return fail(QStringLiteral("--threshold: a percent of 0 or more expected"));
    }
    const QString oldPath = parser.positionalArguments().at(0);
    const QString newPath = parser.positionalArguments().at(1);
    QString error;
    if (parser.isSet(out)) {
        QStringList read{oldPath, newPath};
        read << parser.values(QStringLiteral("calls"));
        const QString overwritten = OutputPath::inputNamedBy(parser.value(out), read);
        if (!overwritten.isEmpty())
            return fail(OutputPath::refusal(overwritten));
        if (!AtomicFileWriter::checkWritable(parser.value(out), &error))
            return fail(error);
    }
    if (!inputs.read(prefix, context))
        return ExitUsage;

    std::vector<tariffs::TariffsFileImage> images;
    for (const QString& path : {oldPath, newPath}) {
        auto image = MatrixInputs::readTariffs(path, prefix, context.err);
        if (!image)
            return ExitUsage;
        images.push_back(std::move(*image));
    }
    const auto older = TariffsDiffCommand::readContent(oldPath, prefix, context.err);
    const auto newer = TariffsDiffCommand::readContent(newPath, prefix, context.err);
    if (!older || !newer)
        return ExitUsage;

    settings::SettingsModel settings;
    settings.create(inputs.dataFolder());
    calc::EstimateMatrix::Options options;
    options.workers = inputs.jobs();
    options.settings = calc::EstimateSettings::fromSettings(settings);
    options.dataFolder = inputs.dataFolder();
    calc::EstimateMatrix matrix(inputs.calls(), images, options);
    const std::vector<calc::MatrixCell> cells = matrix.run(MatrixInputs::progressTo(context.err, prefix));
    const calc::TariffsImpact impact = calc::TariffsImpact::from(
        inputs.calls(), cells, tariffs::TariffsDifference::between(*older, *newer), percent);

    QString report;
    if (parser.isSet(json))
        report = QString::fromUtf8(QJsonDocument(impact.toJson()).toJson(QJsonDocument::Indented));
    else if (kind == QLatin1String("csv"))
        report = impact.toCsv();
    else if (kind == QLatin1String("html"))
        report = impact.toHtml();
    else
        report = impact.toText();
    for (const calc::TariffsImpact::Call& call : impact.calls) {
        if (!call.error.isEmpty())
            context.err << prefix << ": " << call.name << ": " << call.error << '\n';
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
    return impact.summary().failed > 0 ? ExitRunFailed : ExitOk;
}

} // namespace tarvex::cli
