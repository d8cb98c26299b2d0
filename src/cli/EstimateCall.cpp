/*
 * Holds one estimate command line, read and checked before any estimate is run. The constructor
 * registers every option on the CommandCall parser. read() runs three stages: parse(),
 * readOptions() for how the options combine, and readInputs() for the files they name. Each stage
 * returns an exit code to stop or nothing to go on, and the public fields are filled as the stages
 * pass. applySettings() then loads the data folder's settings and applies each --set in turn,
 * using the helpers above it to turn NAME=VALUE into a setting of the right kind.
 */
#include "EstimateCall.h"

#include "CliFiles.h"
#include "HistoryStoreOption.h"

#include "common/InputFile.h"
#include "common/InputLimits.h"
#include "settings/SettingsModel.h"
#include "storage/DatafileRecordFile.h"
#include "wizard/VesselProfiles.h"

#include <QFileInfo>
#include <QJsonDocument>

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

// CRLF becomes LF, and one final empty line is dropped. "a\nb\n" gives [a, b], "a\n\n" gives [a,
// ""], and an empty file gives no answers.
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
    // Case and surrounding spaces are ignored, so " Yes " is on and "on" is neither.
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    return std::nullopt;
}

QString overrideChoice(SettingsModel& settings, const SettingsModel::Definition& definition,
                       const QString& name, const QString& value)
{
    // The item text is tried first (exact and untrimmed), then an index. With items [A, B, C], "B"
    // and "1" both pick 1, and "3" is refused with the list.
    qsizetype index = definition.items.indexOf(value);
    if (index < 0) {
        bool ok = false;
        index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= definition.items.size())
            return QStringLiteral("expected one of: ") + definition.items.join(QStringLiteral(", "));
    }
    settings.setValue(name, static_cast<int>(index));
    return {};
}

void overrideName(SettingsModel& settings, const QString& name, const QString& value)
{
    settings::NameList list = settings.nameList(name);
    // A new name is added and the list sorted before its index is taken. Adding "c" to [b, d]
    // gives [b, c, d] and index 1.
    if (!list.items.contains(value)) {
        list.items.append(value);
        list.items.sort();
    }
    list.index = static_cast<int>(list.items.indexOf(value));
    list.text = value;
    settings.setNameList(name, list);
}

// Sets one setting by its control name for this run; the stored settings are not written. Returns the
// reason when the name or value is refused.
QString overrideSetting(SettingsModel& settings, const QString& assignment)
{
    const qsizetype eq = assignment.indexOf(QLatin1Char('='));
    // This covers both a missing '=' (-1) and an empty name ("=x" gives 0). The name is trimmed
    // and the value kept as given.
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
        // Edit and Memo values are stored as raw text, spaces included.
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
    case SettingsModel::Kind::DropDownList:
        return overrideChoice(settings, *definition, name, value);
    case SettingsModel::Kind::NameList:
        overrideName(settings, name, value);
        return {};
    case SettingsModel::Kind::FontDialog:
        // A font setting leaves the switch and reaches the refusal below.
        break;
    }
    return QStringLiteral("fonts cannot be set here");
}

} // namespace

// The CommandCall base is built before these members, so option() can register each one on its
// parser. The --set, --json, --record and --basis options are Free, so repeating them is not
// refused.
EstimateCall::EstimateCall(CliContext& context)
    : CommandCall(QStringLiteral("tarvex-cli estimate"), QString::fromUtf8(usage), context),
      m_tariffs(
          option(QStringLiteral("tariffs"), QStringLiteral("The tariffs file."), QStringLiteral("FILE.trf"))),
      m_profile(
          option(QStringLiteral("profile"), QStringLiteral("A vessel profile."), QStringLiteral("FILE.vdt"))),
      m_call(option(QStringLiteral("call"), QStringLiteral("A call described in JSON."),
                    QStringLiteral("FILE.json"))),
      m_data(option(QStringLiteral("data-dir"), QStringLiteral("The data folder (profiles, tugs scenarios)."),
                    QStringLiteral("DIR"))),
      m_set(option(QStringLiteral("set"), QStringLiteral("A setting for this run."),
                   QStringLiteral("NAME=VALUE"), Repeat::Free)),
      m_answers(
          option(QStringLiteral("answers"), QStringLiteral("Answers, one a line."), QStringLiteral("FILE"))),
      m_json(option(QStringLiteral("json"), QStringLiteral("Print the estimate as JSON."), {}, Repeat::Free)),
      m_out(option(QStringLiteral("out"), QStringLiteral("File to write instead of stdout."),
                   QStringLiteral("FILE"))),
      m_format(option(QStringLiteral("format"),
                      QStringLiteral("Write the proforma as a txt, pdf, html, doc or rtf document."),
                      QStringLiteral("FORMAT"))),
      m_record(option(QStringLiteral("record"), QStringLiteral("Record the proforma in the history."), {},
                      Repeat::Free)),
      m_history(HistoryStoreOption::option()),
      m_second(option(QStringLiteral("second-currency"),
                      QStringLiteral("A second currency shown beside every amount."),
                      QStringLiteral("CODE"))),
      m_rate(option(QStringLiteral("rate"),
                    QStringLiteral("1 unit of the tariffs' currency in the second currency."),
                    QStringLiteral("R"))),
      m_saveProfile(option(QStringLiteral("save-profile"),
                           QStringLiteral("Keep the call's inputs as a vessel profile."),
                           QStringLiteral("NAME"))),
      m_basis(option(QStringLiteral("basis"), QStringLiteral("Give each fee of the JSON its basis."), {},
                     Repeat::Free)),
      m_principal(option(QStringLiteral("principal"),
                         QStringLiteral("Apply the rates agreed with this principal."),
                         QStringLiteral("NAME")))
{
    // --history-db comes ready made rather than through option(), so it is registered here, as
    // given once only.
    add(m_history);
}

std::optional<int> EstimateCall::read(const QStringList& arguments)
{
    // The first stage that returns an exit code ends the call, and a later stage runs only when
    // all before it passed.
    if (const auto done = parse(arguments))
        return done;
    if (const auto done = readOptions())
        return done;
    return readInputs();
}

// The options alone, and how they go together.
std::optional<int> EstimateCall::readOptions()
{
    const QCommandLineParser& given = parser();
    if (!checkPositionals(0, 0, {}))
        return ExitUsage;
    if (!given.isSet(m_tariffs))
        return fail(QStringLiteral("--tariffs FILE.trf is required"));
    // Equality catches both given and neither given.
    if (given.isSet(m_profile) == given.isSet(m_call))
        return fail(QStringLiteral("give either --profile FILE.vdt or --call FILE.json"));
    // The once-only check runs after the required options, so a missing option is reported by name
    // first.
    if (!checkGivenOnce())
        return ExitUsage;
    record = given.isSet(m_record);
    if (given.isSet(m_principal))
        principal = given.value(m_principal);
    if (!usesStore() && given.isSet(m_history))
        return fail(QStringLiteral("--history-db goes with --record or --principal"));
    // A name of only spaces is refused; an accepted principal is kept untrimmed.
    if (principal && principal->trimmed().isEmpty())
        return fail(QStringLiteral("--principal needs a name"));
    json = given.isSet(m_json);
    basis = given.isSet(m_basis);
    if (basis && !json)
        return fail(QStringLiteral("--basis goes with --json"));
    if (given.isSet(m_format)) {
        format = proforma::exportFormatFromName(given.value(m_format));
        // Only file formats are accepted: a name that maps to None or Clipboard is unknown here.
        if (format == proforma::ExportFormat::None || format == proforma::ExportFormat::Clipboard)
            return fail(QStringLiteral("unknown format ") + given.value(m_format) +
                        QStringLiteral(" (txt, pdf, html, doc or rtf)"));
        if (json)
            return fail(QStringLiteral("give either --json or --format"));
        if (!given.isSet(m_out))
            return fail(QStringLiteral("--format needs --out FILE"));
    }
    // The currency and the rate must come together or not at all.
    if (given.isSet(m_second) != given.isSet(m_rate))
        return fail(QStringLiteral("--second-currency and --rate go together"));
    if (given.isSet(m_second)) {
        QString refusal;
        // The rate is read with the regional decimal separator. A failed parse without a reason,
        // or a parse that leaves no code set, falls back to the generic message.
        if (!proforma::SecondCurrency::parse(given.value(m_second), given.value(m_rate), &second, &refusal,
                                             context().regional.decimalSeparator) ||
            !second.isSet())
            return fail(refusal.isEmpty() ? QStringLiteral("--second-currency needs a code") : refusal);
    }
    tariffsPath = given.value(m_tariffs);
    outPath = given.value(m_out);
    if (given.isSet(m_saveProfile))
        profileToSave = given.value(m_saveProfile);
    return std::nullopt;
}

// The files the options name, read or checked before any work.
std::optional<int> EstimateCall::readInputs()
{
    const QCommandLineParser& given = parser();
    // Only the existence of the tariffs file is checked here; its reading comes later.
    if (!QFileInfo(tariffsPath).isFile())
        return fail(QStringLiteral("no tariffs file ") + tariffsPath);
    // Refused before any work: an output that is one of the inputs, or one the user may not write.
    if (given.isSet(m_out)) {
        const QString problem = outputProblem(
            outPath, {tariffsPath, given.value(m_profile), given.value(m_call), given.value(m_answers)});
        if (!problem.isEmpty())
            return fail(problem);
    }
    // readOptions ensured exactly one of --call and --profile, so the test on --call picks the
    // right reader.
    if (const auto done =
            given.isSet(m_call) ? readDescription(given.value(m_call)) : readProfile(given.value(m_profile)))
        return done;
    if (given.isSet(m_answers)) {
        QString error;
        // Answers share the call description's size limit.
        const auto data = InputFile::read(given.value(m_answers), InputLimits::DescriptionBytes,
                                          QStringLiteral("answers"), &error);
        if (!data)
            return fail(error);
        answers = answerLines(*data);
    }
    // The data folder is read last; a folder that does not exist is reported with the usage.
    const std::optional<QString> folder = readDataFolder(m_data, true);
    if (!folder)
        return ExitUsage;
    dataFolder = *folder;
    return std::nullopt;
}

std::optional<int> EstimateCall::readDescription(const QString& path)
{
    QString error;
    const auto data =
        InputFile::read(path, InputLimits::DescriptionBytes, QStringLiteral("a call description"), &error);
    if (!data)
        return fail(error);
    QJsonParseError parseError;
    // Valid JSON that is not an object, such as an array, reports "a JSON object expected" instead
    // of a parse error.
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    if (!document.isObject())
        return fail(path + QStringLiteral(": ") +
                    (parseError.error != QJsonParseError::NoError
                         ? parseError.errorString()
                         : QStringLiteral("a JSON object expected")));
    // callPath and call are set only once the document is accepted.
    callPath = path;
    call = document.object();
    return std::nullopt;
}

std::optional<int> EstimateCall::readProfile(const QString& given)
{
    // The absolute path is kept for later use, while messages show the path as typed.
    profilePath = QFileInfo(given).absoluteFilePath();
    if (!QFileInfo(profilePath).isFile())
        return fail(QStringLiteral("no profile ") + given);
    // Loading any other file, or one cut short, would leave fields at their start values and give an
    // estimate of nothing.
    const QStringList problems =
        wizard::VesselProfiles::profileProblems(profilePath, storage::DatafileRecordFile::factory());
    if (!problems.isEmpty()) {
        // Each problem is printed first, then the usage error adds the usage.
        CliFiles::reportDamage(context().err, prefix(), given, QStringLiteral("vessel profile"), problems);
        return fail(given + QStringLiteral(": not a vessel profile"));
    }
    return std::nullopt;
}

std::optional<int> EstimateCall::applySettings(SettingsModel& settings) const
{
    settings.create(dataFolder);
    // Assignments apply in order, so a later --set of the same name wins, and the first refused
    // one stops the run.
    for (const QString& assignment : parser().values(m_set)) {
        const QString refused = overrideSetting(settings, assignment);
        if (!refused.isEmpty())
            return fail(QStringLiteral("--set ") + assignment + QStringLiteral(": ") + refused);
    }
    return std::nullopt;
}

} // namespace tarvex::cli
