#include "EstimateCommand.h"

#include "BatchEstimateCommand.h"
#include "CliFiles.h"
#include "HistoryStoreOption.h"

#include "wizard/CallDescription.h"
#include "storage/DatafileRecordFile.h"
#include "wizard/EstimateReport.h"
#include "wizard/EstimateSession.h"
#include "wizard/FeeBasisReport.h"
#include "calc/TariffScriptRunner.h"
#include "storage/VesselProfiles.h"
#include "common/AtomicFileWriter.h"
#include "common/DataFolder.h"
#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "common/OutputPath.h"
#include "common/ScratchFolder.h"
#include "common/ScriptedPrompt.h"
#include "history/IssuedProformaBuilder.h"
#include "history/PrincipalStore.h"
#include "proforma/EstimateJson.h"
#include "proforma/ExportFormat.h"
#include "proforma/ExportSettings.h"
#include "proforma/PrintOptions.h"
#include "proforma/PrintOptionsStore.h"
#include "proforma/ProformaExporter.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

namespace tarvex::cli {
namespace {

using settings::SettingsModel;

const char* const usage =
    "Usage: tarvex-cli estimate --tariffs FILE.trf (--profile FILE.vdt | --call FILE.json) [--data-dir DIR]\n"
    "                           [--set NAME=VALUE]... [--answers FILE] [--json | --format FORMAT] [--out "
    "FILE]\n"
    "                           [--second-currency CODE --rate R] [--record] [--principal NAME]\n"
    "                           [--history-db STORE]\n"
    "FORMAT: txt, pdf, html, doc or rtf; the proforma is written as that document to --out FILE.\n"
    "--second-currency: the proforma shows every amount in CODE too, at 1 tariffs' currency unit = R CODE.\n"
    "--record keeps the proforma printed or written in the history of issued proformas.\n"
    "--principal applies the rates agreed with that principal (kept in the history's store).\n"
    "--save-profile NAME keeps the call's inputs as the vessel profile NAME.vdt of the data folder.\n"
    "--basis (with --json) gives each fee its basis: formula, figures put in, charge base, floor, why it "
    "applied.\n";

// Each distinct message once, in the order first met: a message the wizard repeats at every change of a
// particular is one problem.
QStringList distinct(const QStringList& texts)
{
    QStringList once;
    for (const QString& text : texts) {
        if (!once.contains(text))
            once << text;
    }
    return once;
}

QStringList answerLines(const QByteArray& data)
{
    QString text = QString::fromUtf8(data);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<bool> readSwitch(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// Sets one setting by its control name for this run; the stored settings are not written. Returns the
// reason when the name or value is refused.
QString overrideSetting(SettingsModel& settings, const QString& assignment)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return QStringLiteral("expected NAME=VALUE");
    const QString name = assignment.left(eq).trimmed();
    const QString value = assignment.mid(eq + 1);
    const SettingsModel::Definition* definition = SettingsModel::definition(name);
    if (!definition)
        return QStringLiteral("no setting named ") + name;
    switch (definition->kind) {
    case SettingsModel::Kind::Edit:
    case SettingsModel::Kind::Memo:
        settings.setValue(name, value);
        return {};
    case SettingsModel::Kind::CheckBox:
    case SettingsModel::Kind::RadioButton:
        if (const auto on = readSwitch(value)) {
            settings.setValue(name, *on);
            return {};
        }
        return QStringLiteral("expected 1 or 0");
    case SettingsModel::Kind::SpinEdit: {
        bool ok = false;
        const int number = value.trimmed().toInt(&ok);
        // A number outside the limits is refused rather than quietly brought within them.
        if (!ok || !SettingsModel::withinLimits(name, number))
            return QStringLiteral("expected ") + SettingsModel::limitsText(name);
        settings.setValue(name, number);
        return {};
    }
    case SettingsModel::Kind::DropDownList: {
        qsizetype index = definition->items.indexOf(value);
        if (index < 0) {
            bool ok = false;
            index = value.trimmed().toInt(&ok);
            if (!ok || index < 0 || index >= definition->items.size())
                return QStringLiteral("expected one of: ") + definition->items.join(QStringLiteral(", "));
        }
        settings.setValue(name, static_cast<int>(index));
        return {};
    }
    case SettingsModel::Kind::NameList: {
        settings::NameList list = settings.nameList(name);
        if (!list.items.contains(value)) {
            list.items.append(value);
            list.items.sort();
        }
        list.index = static_cast<int>(list.items.indexOf(value));
        list.text = value;
        settings.setNameList(name, list);
        return {};
    }
    case SettingsModel::Kind::FontDialog:
        break;
    }
    return QStringLiteral("fonts cannot be set here");
}

// Keeps the estimate's inputs as the profile `name` of the data folder, as the wizard's Finish does (an
// existing profile of that name is replaced only when the answers agree).
bool saveProfile(calc::CallWizard& wizard, const QString& name, QTextStream& err)
{
    wizard.flow().profileToSave = name;
    if (wizard.profiles().saveProfile() == calc::VesselProfiles::SaveResult::Saved)
        return true;
    err << "tarvex-cli estimate: the vessel profile " << name << " was not saved\n";
    return false;
}

QString oneLine(const QString& text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified();
}

} // namespace

int EstimateCommand::run(const QStringList& arguments, CliContext& context)
{
    // Many calls at once (--calls) are a batch of their own.
    if (BatchEstimateCommand::wanted(arguments))
        return BatchEstimateCommand().run(arguments, context);
    QCommandLineParser parser;
    const QCommandLineOption tariffsOption(QStringLiteral("tariffs"), QStringLiteral("The tariffs file."),
                                           QStringLiteral("FILE.trf"));
    const QCommandLineOption profileOption(QStringLiteral("profile"), QStringLiteral("A vessel profile."),
                                           QStringLiteral("FILE.vdt"));
    const QCommandLineOption callOption(QStringLiteral("call"), QStringLiteral("A call described in JSON."),
                                        QStringLiteral("FILE.json"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("The data folder (profiles, tugs scenarios)."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption setOption(QStringLiteral("set"), QStringLiteral("A setting for this run."),
                                       QStringLiteral("NAME=VALUE"));
    const QCommandLineOption answersOption(QStringLiteral("answers"), QStringLiteral("Answers, one a line."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("Print the estimate as JSON."));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("File to write instead of stdout."), QStringLiteral("FILE"));
    const QCommandLineOption formatOption(
        QStringLiteral("format"),
        QStringLiteral("Write the proforma as a txt, pdf, html, doc or rtf document."),
        QStringLiteral("FORMAT"));
    const QCommandLineOption recordOption(QStringLiteral("record"),
                                          QStringLiteral("Record the proforma in the history."));
    const QCommandLineOption historyOption = HistoryStoreOption::option();
    const QCommandLineOption secondOption(QStringLiteral("second-currency"),
                                          QStringLiteral("A second currency shown beside every amount."),
                                          QStringLiteral("CODE"));
    const QCommandLineOption rateOption(
        QStringLiteral("rate"), QStringLiteral("1 unit of the tariffs' currency in the second currency."),
        QStringLiteral("R"));
    const QCommandLineOption saveProfileOption(QStringLiteral("save-profile"),
                                               QStringLiteral("Keep the call's inputs as a vessel profile."),
                                               QStringLiteral("NAME"));
    const QCommandLineOption basisOption(QStringLiteral("basis"),
                                         QStringLiteral("Give each fee of the JSON its basis."));
    const QCommandLineOption principalOption(QStringLiteral("principal"),
                                             QStringLiteral("Apply the rates agreed with this principal."),
                                             QStringLiteral("NAME"));
    parser.addOptions({tariffsOption, profileOption, callOption, dataOption, setOption, answersOption,
                       jsonOption, outOption, formatOption, recordOption, historyOption, secondOption,
                       rateOption, saveProfileOption, basisOption, principalOption});
    if (asksForHelp(arguments)) {
        context.out << usage;
        return ExitOk;
    }
    const auto fail = [&context](const QString& why) {
        context.err << "tarvex-cli estimate: " << why << '\n' << usage;
        return ExitUsage;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument ") + parser.positionalArguments().first());
    if (!parser.isSet(tariffsOption))
        return fail(QStringLiteral("--tariffs FILE.trf is required"));
    if (parser.isSet(profileOption) == parser.isSet(callOption))
        return fail(QStringLiteral("give either --profile FILE.vdt or --call FILE.json"));
    for (const QCommandLineOption& single :
         {tariffsOption, profileOption, callOption, dataOption, answersOption, outOption, formatOption,
          historyOption, secondOption, rateOption, saveProfileOption, principalOption}) {
        if (parser.values(single).size() > 1)
            return fail(QStringLiteral("--") + single.names().first() + QStringLiteral(" given twice"));
    }

    const bool usesStore = parser.isSet(recordOption) || parser.isSet(principalOption);
    if (!usesStore && parser.isSet(historyOption))
        return fail(QStringLiteral("--history-db goes with --record or --principal"));
    if (parser.isSet(principalOption) && parser.value(principalOption).trimmed().isEmpty())
        return fail(QStringLiteral("--principal needs a name"));
    if (parser.isSet(basisOption) && !parser.isSet(jsonOption))
        return fail(QStringLiteral("--basis goes with --json"));

    proforma::ExportFormat format = proforma::ExportFormat::None;
    if (parser.isSet(formatOption)) {
        format = proforma::exportFormatFromName(parser.value(formatOption));
        if (format == proforma::ExportFormat::None || format == proforma::ExportFormat::Clipboard)
            return fail(QStringLiteral("unknown format ") + parser.value(formatOption) +
                        QStringLiteral(" (txt, pdf, html, doc or rtf)"));
        if (parser.isSet(jsonOption))
            return fail(QStringLiteral("give either --json or --format"));
        if (!parser.isSet(outOption))
            return fail(QStringLiteral("--format needs --out FILE"));
    }

    proforma::SecondCurrency second;
    if (parser.isSet(secondOption) != parser.isSet(rateOption))
        return fail(QStringLiteral("--second-currency and --rate go together"));
    if (parser.isSet(secondOption)) {
        QString refusal;
        if (!proforma::SecondCurrency::parse(parser.value(secondOption), parser.value(rateOption), &second,
                                             &refusal) ||
            !second.isSet())
            return fail(refusal.isEmpty() ? QStringLiteral("--second-currency needs a code") : refusal);
    }
    // The record keeps the currency and its rate as given.
    std::optional<history::SecondCurrency> secondCurrency;
    if (second.isSet())
        secondCurrency = history::SecondCurrency{second.code(), second.rateText()};
    if (QString why; parser.isSet(recordOption) && secondCurrency &&
                     !history::IssuedProformaBuilder::checkSecondCurrency(*secondCurrency, &why))
        return fail(why);

    const QString tariffsPath = parser.value(tariffsOption);
    if (!QFileInfo(tariffsPath).isFile())
        return fail(QStringLiteral("no tariffs file ") + tariffsPath);
    QString error;
    // Refused before any work: an output that is one of the inputs, or one the user may not write.
    if (parser.isSet(outOption)) {
        const QString overwritten = OutputPath::inputNamedBy(
            parser.value(outOption), {tariffsPath, parser.value(profileOption), parser.value(callOption),
                                      parser.value(answersOption)});
        if (!overwritten.isEmpty())
            return fail(OutputPath::refusal(overwritten));
        if (!AtomicFileWriter::checkWritable(parser.value(outOption), &error))
            return fail(error);
    }
    QJsonObject call;
    QString profilePath;
    if (parser.isSet(callOption)) {
        const auto data = InputFile::read(parser.value(callOption), InputLimits::DescriptionBytes,
                                          QStringLiteral("a call description"), &error);
        if (!data)
            return fail(error);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
        if (!document.isObject())
            return fail(parser.value(callOption) + QStringLiteral(": ") +
                        (parseError.error != QJsonParseError::NoError
                             ? parseError.errorString()
                             : QStringLiteral("a JSON object expected")));
        call = document.object();
    } else {
        profilePath = QFileInfo(parser.value(profileOption)).absoluteFilePath();
        if (!QFileInfo(profilePath).isFile())
            return fail(QStringLiteral("no profile ") + parser.value(profileOption));
        // Loading any other file, or one cut short, would leave fields at their start values and give an
        // estimate of nothing.
        const QStringList problems =
            calc::VesselProfiles::profileProblems(profilePath, calc::DatafileRecordFile::factory());
        if (!problems.isEmpty()) {
            CliFiles::reportDamage(context.err, QStringLiteral("tarvex-cli estimate"),
                                   parser.value(profileOption), QStringLiteral("vessel profile"), problems);
            return fail(parser.value(profileOption) + QStringLiteral(": not a vessel profile"));
        }
    }
    QStringList answers;
    if (parser.isSet(answersOption)) {
        const auto data = InputFile::read(parser.value(answersOption), InputLimits::DescriptionBytes,
                                          QStringLiteral("answers"), &error);
        if (!data)
            return fail(error);
        answers = answerLines(*data);
    }
    QString dataFolder;
    if (parser.isSet(dataOption)) {
        dataFolder = QFileInfo(parser.value(dataOption)).absoluteFilePath();
        if (!QFileInfo(dataFolder).isDir())
            return fail(QStringLiteral("no folder ") + parser.value(dataOption));
    } else {
        dataFolder = DataFolder::path();
    }

    SettingsModel settings;
    settings.create(dataFolder);
    for (const QString& assignment : parser.values(setOption)) {
        const QString refused = overrideSetting(settings, assignment);
        if (!refused.isEmpty())
            return fail(QStringLiteral("--set ") + assignment + QStringLiteral(": ") + refused);
    }

    // The book reads a copy: loading may convert dates or mend records, none of which may reach the file.
    // The copy is what is checked, as a writer may replace the original meanwhile.
    QTemporaryDir work(ScratchFolder::pattern());
    const QString copy = CliFiles::scratchCopy(tariffsPath, work, QStringLiteral("estimate.trf"),
                                               InputLimits::DatafileBytes, &error);
    if (copy.isEmpty())
        return fail(error);
    if (const QStringList problems = tariffs::TariffsBook::fileProblems(copy); !problems.isEmpty()) {
        CliFiles::reportDamage(context.err, QStringLiteral("tarvex-cli estimate"), tariffsPath,
                               QStringLiteral("tariffs file"), problems);
        return fail(tariffsPath + QStringLiteral(": not a whole tariffs file"));
    }

    // The history opens before any work, so a store that cannot be written stops the run at once.
    history::HistoryStore store;
    if (usesStore && !HistoryStoreOption::open(parser, dataFolder, store, &error,
                                               parser.isSet(recordOption) ? HistoryStoreOption::Access::Write
                                                                          : HistoryStoreOption::Access::Read))
        return fail(error);
    std::optional<principals::Principal> principal;
    if (parser.isSet(principalOption)) {
        const QString name = parser.value(principalOption);
        if (const history::HistoryResult found = history::PrincipalStore(store).find(name, &principal); !found)
            return fail(found.error);
        if (!principal) {
            context.err << "tarvex-cli estimate: no principal named \"" << name << "\" in the history "
                        << store.name() << " (tarvex-cli principals list)\n";
            return ExitUsage;
        }
    }
    // What the estimate is computed from, before the book may mend anything in its copy.
    QByteArray tariffsBytes;
    if (parser.isSet(recordOption)) {
        const auto data =
            InputFile::read(copy, InputLimits::DatafileBytes, QStringLiteral("a tariffs file"), &error);
        if (!data)
            return fail(error);
        tariffsBytes = *data;
    }

    ScriptedPrompt prompt(answers);
    tariffs::TariffsBook book(prompt);
    book.setSettings(&settings);
    book.setCurrentTariffsPath(copy);
    // A copy checked whole that fails to load (removed meanwhile by a temporary-files cleaner) would give
    // an estimate of nothing.
    if (!book.LoadTariffsFile())
        return fail(tariffsPath + QStringLiteral(": the tariffs could not be loaded from its copy ") + copy);

    calc::EstimateSession estimate(book, prompt, calc::EstimateSettings::fromSettings(settings), dataFolder);
    calc::CallWizard& wizard = estimate.wizard();
    calc::EstimateModel& model = estimate.model();
    // The agreed rates apply from the first calculation on.
    model.setPrincipal(principal);

    QStringList refused;
    if (parser.isSet(callOption)) {
        wizard.start();
        refused = calc::CallDescription::apply(call, wizard);
    } else {
        wizard.start(profilePath);
        model.calculateAllSections();
        model.refreshTotals();
    }

    proforma::ProformaText::Context proformaContext;
    proformaContext.subjectOperation = book.subjectOperation();
    proformaContext.subjectName = book.subjectName();
    if (!profilePath.isEmpty())
        proformaContext.profileName = QFileInfo(profilePath).completeBaseName();
    proformaContext.secondCurrency = second;
    const proforma::Proforma sheet = proforma::ProformaText::compose(model, settings, proformaContext);
    // Records the proforma once it has been printed or written; false when the history refused it.
    const auto recordIssued = [&]() {
        if (!parser.isSet(recordOption))
            return true;
        // What was printed is what is kept as issued, a call not applied in full too (a tick not applicable
        // today is left out of both, as the windows leave it out); its problems were told above.
        history::IssuedProformaBuilder::Source source;
        source.model = &model;
        source.sheet = &sheet;
        source.settings = &settings;
        source.prompt = &prompt;
        source.tariffsPath = tariffsPath;
        source.tariffsBytes = tariffsBytes;
        source.profilePath = profilePath;
        source.method = history::IssueMethod::Cli;
        source.secondCurrency = secondCurrency;
        history::IssuedProforma issued;
        QString why;
        if (!history::IssuedProformaBuilder::build(source, &issued, &why)) {
            context.err << "tarvex-cli estimate: " << why << '\n';
            return false;
        }
        if (const history::HistoryResult recorded = store.record(issued); !recorded) {
            context.err << "tarvex-cli estimate: " << recorded.error << '\n';
            return false;
        }
        context.err << "tarvex-cli estimate: recorded as issued proforma " << issued.id
                    << (refused.isEmpty() ? QString() : QStringLiteral(" (the call was not applied in full)"))
                    << '\n';
        return true;
    };

    for (const QString& problem : refused)
        context.err << "tarvex-cli estimate: " << parser.value(callOption) << ": " << problem << '\n';
    // A tugs scenario that could not be read leaves its movement's tugs as they were: an input error too.
    const QStringList scenarioProblems = distinct(wizard.scenarios().problems());
    for (const QString& problem : scenarioProblems)
        context.err << "tarvex-cli estimate: " << problem << '\n';
    refused << scenarioProblems;
    const QStringList notApplied = estimate.scriptFailures();
    for (const QString& problem : notApplied)
        context.err << "tarvex-cli estimate: " << problem << '\n';
    refused << notApplied;
    // A call whose description could not be applied in full is an input error, though the rest is shown.
    const int doneCode = refused.isEmpty() ? ExitOk : ExitUsage;
    // A profile keeps only a call applied in full.
    if (parser.isSet(saveProfileOption) &&
        (!refused.isEmpty() || !saveProfile(wizard, parser.value(saveProfileOption), context.err)))
        return refused.isEmpty() ? ExitRunFailed : ExitUsage;

    if (format != proforma::ExportFormat::None) {
        for (const QString& text : distinct(prompt.messageTexts()))
            context.err << "tarvex-cli estimate: " << oneLine(text) << '\n';
        QSettings stored;
        const proforma::PrintOptionsStore printOptions(stored,
                                                       proforma::PrintOptionsStore::proformaComponent(),
                                                       proforma::PrintOptions::proformaDefaults());
        const proforma::ExportResult result = proforma::ProformaExporter::writeFile(
            format, sheet, proforma::ExportSettings::options(settings, printOptions.load()),
            parser.value(outOption));
        if (!result.ok) {
            context.err << "tarvex-cli estimate: " << result.error << '\n';
            return ExitRunFailed;
        }
        return recordIssued() ? doneCode : ExitRunFailed;
    }

    QString output;
    if (parser.isSet(jsonOption)) {
        QJsonObject report = proforma::estimateJson(model, sheet, &prompt);
        if (parser.isSet(basisOption))
            calc::FeeBasisReport::addTo(report, model);
        output = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    } else {
        for (const QString& text : distinct(prompt.messageTexts()))
            context.err << "tarvex-cli estimate: " << oneLine(text) << '\n';
        output = proforma::ProformaText::plainText(sheet);
    }

    if (parser.isSet(outOption)) {
        if (!AtomicFileWriter::write(parser.value(outOption), output.toUtf8(), &error)) {
            context.err << "tarvex-cli estimate: " << error << '\n';
            return ExitRunFailed;
        }
    } else {
        context.out << output;
        context.out.flush();
    }
    return recordIssued() ? doneCode : ExitRunFailed;
}

} // namespace tarvex::cli
