#include "EstimateCommand.h"

#include "BatchEstimateCommand.h"
#include "CliFiles.h"
#include "EstimateCall.h"
#include "HistoryStoreOption.h"
#include "TariffsFileCopy.h"

#include "common/ScriptedPrompt.h"
#include "history/IssuedProformaBuilder.h"
#include "history/PrincipalStore.h"
#include "proforma/EstimateJson.h"
#include "proforma/ExportSettings.h"
#include "proforma/ProformaExporter.h"
#include "proforma/ProformaText.h"
#include "settings/SettingsModel.h"
#include "tariffs/TariffsBook.h"
#include "wizard/CallDescription.h"
#include "wizard/EstimateSession.h"
#include "wizard/FeeBasisReport.h"
#include "wizard/VesselProfiles.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>

#include <memory>
#include <optional>

namespace tarvex::cli {
namespace {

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

QString oneLine(const QString& text)
{
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String(" ")).simplified();
}

// One estimate, from the call read to the proforma written: the tariffs, the history and the principal
// opened, the call applied, and the outputs.
class EstimateRun final
{
public:
    explicit EstimateRun(EstimateCall& call) : m_call(call), m_prompt(call.answers), m_book(m_prompt) {}

    // Opens what the estimate reads: the settings, the tariffs file, the history and the principal. The exit
    // code after printing why one of them cannot be used.
    std::optional<int> open();
    // Applies the call and composes the proforma.
    void compute();
    // Tells what was not applied, keeps the profile, and writes the outputs; the exit code.
    int write();

private:
    std::optional<int> openPrincipal();
    QStringList tellProblems();
    void tellMessages();
    bool recordIssued();

    EstimateCall& m_call;
    settings::SettingsModel m_settings;
    TariffsFileCopy m_tariffs;
    history::HistoryStore m_store;
    std::optional<principals::Principal> m_principal;
    ScriptedPrompt m_prompt;
    tariffs::TariffsBook m_book;
    std::unique_ptr<wizard::EstimateSession> m_estimate;
    QStringList m_refused;
    std::optional<proforma::Proforma> m_sheet;
};

std::optional<int> EstimateRun::open()
{
    if (const auto done = m_call.applySettings(m_settings))
        return done;
    // The book reads a copy: loading may convert dates or mend records, none of which may reach the file.
    QString error;
    if (!m_tariffs.open(m_call.tariffsPath, m_call.context().regional, &error)) {
        if (m_tariffs.problems().isEmpty())
            return m_call.fail(error);
        CliFiles::reportDamage(m_call.context().err, m_call.prefix(), m_call.tariffsPath,
                               QStringLiteral("tariffs file"), m_tariffs.problems());
        return m_call.fail(m_call.tariffsPath + QStringLiteral(": not a whole tariffs file"));
    }
    // The history opens before any work, so a store that cannot be written stops the run at once.
    if (m_call.usesStore() && !HistoryStoreOption::open(m_call.parser(), m_call.dataFolder, m_store, &error,
                                                        m_call.record ? HistoryStoreOption::Access::Write
                                                                      : HistoryStoreOption::Access::Read))
        return m_call.fail(error);
    if (const auto done = openPrincipal())
        return done;
    m_book.setSettings(&m_settings);
    m_book.setRegional(m_call.context().regional);
    // A copy checked whole that fails to load (removed meanwhile by a temporary-files cleaner) would give
    // an estimate of nothing.
    if (!m_tariffs.loadInto(m_book, m_call.context().regional, &error))
        return m_call.fail(error);
    return std::nullopt;
}

std::optional<int> EstimateRun::openPrincipal()
{
    if (!m_call.principal)
        return std::nullopt;
    const QString& name = *m_call.principal;
    if (const Result<void> found = history::PrincipalStore(m_store).find(name, &m_principal); !found)
        return m_call.fail(found.message());
    if (!m_principal) {
        m_call.context().err << "tarvex-cli estimate: no principal named \"" << name << "\" in the history "
                             << m_store.name() << " (tarvex-cli principals list)\n";
        return ExitUsage;
    }
    return std::nullopt;
}

void EstimateRun::compute()
{
    m_estimate = std::make_unique<wizard::EstimateSession>(
        m_book, m_prompt, wizard::EstimateSettings::fromSettings(m_settings), m_call.dataFolder);
    wizard::CallWizard& wizard = m_estimate->wizard();
    wizard::EstimateModel& model = m_estimate->model();
    // The agreed rates apply from the first calculation on.
    model.setPrincipal(m_principal);
    if (!m_call.callPath.isEmpty()) {
        wizard.start();
        m_refused = wizard::CallDescription::apply(m_call.call, wizard);
    } else {
        wizard.start(m_call.profilePath);
        model.calculateAllSections();
        model.refreshTotals();
    }
    proforma::ProformaText::Context context;
    context.subjectOperation = m_book.subjectOperation();
    context.subjectName = m_book.subjectName();
    if (!m_call.profilePath.isEmpty())
        context.profileName = QFileInfo(m_call.profilePath).completeBaseName();
    context.secondCurrency = m_call.second;
    m_sheet = proforma::ProformaText::compose(model, m_settings, context);
}

// Prints what the call could not apply: its refused particulars, the tugs scenarios that could not be
// read (their movement's tugs stay as they were) and the tariffs whose script failed.
QStringList EstimateRun::tellProblems()
{
    QStringList lines;
    for (const QString& problem : m_refused)
        lines << m_call.callPath + QStringLiteral(": ") + problem;
    const QStringList scenarios = distinct(m_estimate->wizard().scenarios().problems());
    const QStringList scripts = m_estimate->scriptFailures();
    lines << scenarios << scripts;
    m_call.tell(lines);
    m_refused << scenarios << scripts;
    return m_refused;
}

void EstimateRun::tellMessages()
{
    QStringList lines;
    for (const QString& text : distinct(m_prompt.messageTexts()))
        lines << oneLine(text);
    m_call.tell(lines);
}

// Records the proforma once it has been printed or written; false when the history refused it.
bool EstimateRun::recordIssued()
{
    if (!m_call.record)
        return true;
    // What was printed is what is kept as issued, a call not applied in full too (a tick not applicable
    // today is left out of both, as the windows leave it out); its problems were told before.
    history::IssuedProformaBuilder::Source source;
    source.model = &m_estimate->model();
    source.sheet = &*m_sheet;
    source.settings = &m_settings;
    source.prompt = &m_prompt;
    source.tariffsPath = m_call.tariffsPath;
    source.tariffsBytes = m_tariffs.bytes();
    source.profilePath = m_call.profilePath;
    source.method = history::IssueMethod::Cli;
    source.secondCurrency = m_call.second;
    history::IssuedProforma issued;
    QString why;
    if (!history::IssuedProformaBuilder::build(source, &issued, &why)) {
        m_call.tell({why});
        return false;
    }
    if (const Result<void> recorded = m_store.record(issued); !recorded) {
        m_call.tell({recorded.message()});
        return false;
    }
    m_call.context().err << "tarvex-cli estimate: recorded as issued proforma " << issued.id
                         << (m_refused.isEmpty() ? QString()
                                                 : QStringLiteral(" (the call was not applied in full)"))
                         << '\n';
    return true;
}

int EstimateRun::write()
{
    const bool whole = tellProblems().isEmpty();
    // A call whose description could not be applied in full is an input error, though the rest is shown.
    const int doneCode = whole ? ExitOk : ExitUsage;
    // A profile keeps only a call applied in full.
    if (m_call.profileToSave) {
        if (!whole)
            return ExitUsage;
        // Kept as the wizard's Finish keeps it (an existing profile of that name is replaced only when the
        // answers agree).
        wizard::CallWizard& wizard = m_estimate->wizard();
        wizard.flow().profileToSave = *m_call.profileToSave;
        if (wizard.profiles().saveProfile() != wizard::VesselProfiles::SaveResult::Saved)
            return m_call.runFailed(QStringLiteral("the vessel profile ") + *m_call.profileToSave +
                                    QStringLiteral(" was not saved"));
    }
    if (m_call.format != proforma::ExportFormat::None) {
        tellMessages();
        QSettings stored;
        const Result<QString> result = proforma::ProformaExporter::writeFile(
            m_call.format, *m_sheet, proforma::ExportSettings::proformaOptions(m_settings, stored),
            m_call.outPath);
        if (!result.ok())
            return m_call.runFailed(result.message());
        return recordIssued() ? doneCode : ExitRunFailed;
    }
    QString output;
    if (m_call.json) {
        QJsonObject report = proforma::estimateJson(m_estimate->model(), *m_sheet, &m_prompt);
        if (m_call.basis)
            wizard::FeeBasisReport::addTo(report, m_estimate->model());
        output = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    } else {
        tellMessages();
        output = proforma::ProformaText::plainText(*m_sheet);
    }
    if (!m_call.deliver(m_call.outPath, output))
        return ExitRunFailed;
    return recordIssued() ? doneCode : ExitRunFailed;
}

} // namespace

int EstimateCommand::run(const QStringList& arguments, CliContext& context)
{
    // Many calls at once (--calls) are a batch of their own.
    if (BatchEstimateCommand::wanted(arguments))
        return BatchEstimateCommand().run(arguments, context);
    EstimateCall call(context);
    if (const auto done = call.read(arguments))
        return *done;
    EstimateRun estimate(call);
    if (const auto done = estimate.open())
        return *done;
    estimate.compute();
    return estimate.write();
}

} // namespace tarvex::cli
