/*
 * Connects the principals directory to the windows. It builds the principals window on demand,
 * gives the call wizard's vessel page a principal list and a choice that recalculates the
 * estimate, and sends the wizard's and the history's e-mail commands down one mailing path. The
 * mail templates and fund request values come from principal settings read from a fresh QSettings
 * on each call. The wizard path prepares and stores a history record first, so a proforma is
 * mailed only once it has been recorded and given its id.
 */
#include "AppWindows.h"

#include "TFmMain.h"
#include "history/HistoryRecorder.h"
#include "history/TFmHistory.h"
#include "principals/PrincipalDirectory.h"
#include "principals/ProformaMailer.h"
#include "principals/TFmPrincipalSettings.h"
#include "principals/TFmPrincipals.h"
#include "wizard/TFmCallWzd.h"
#include "wizard/TVesselPage.h"
#include "wizard/WizardProforma.h"

#include "common/UserPrompt.h"
#include "history/FundRequest.h"
#include "principals/PrincipalSettings.h"
#include "proforma/ProformaSource.h"
#include "settings/SettingsModel.h"
#include "wizard/EstimateSession.h"

#include <QSettings>

namespace tarvex::gui {
namespace {

// The placeholders of the mail templates, from an issued proforma.
proforma::ProformaSource sourceOf(const history::IssuedProforma& issued)
{
    proforma::ProformaSource source;
    source.vesselName = issued.vessel;
    source.callPeriod = issued.callPeriod;
    source.userName = issued.operatorName;
    source.agencyName = issued.agency;
    source.profileName = issued.profileName;
    return source;
}

// The attachment name comes from the profile name, or from the vessel name when the profile name
// is empty; e.g. an empty profile and vessel "Aurora" give fileNameOf("Aurora").
QString baseName(const history::IssuedProforma& issued)
{
    return ProformaMailer::fileNameOf(issued.profileName.isEmpty() ? issued.vessel : issued.profileName);
}

} // namespace

TFmPrincipals* AppWindows::FmPrincipals()
{
    // Later calls return the window already built; before `create` there is no main window to
    // parent it, so the result stays null.
    if (m_fmPrincipals || !m_fmMain)
        return m_fmPrincipals;
    // The main window is the parent, so it owns this window and destroys it.
    m_fmPrincipals = new TFmPrincipals(m_prompt, *m_principals, m_fmMain.get());
    // Each run opens a new modal dialog on a fresh QSettings, so it shows the values stored at
    // that moment; the dialog is destroyed on return.
    m_fmPrincipals->settingsCommand = [this] {
        QSettings settings;
        TFmPrincipalSettings dialog(settings, m_fmPrincipals);
        dialog.exec();
    };
    return m_fmPrincipals;
}

// The wizard's "Principal": the agreed rates apply to every page at once.
void AppWindows::wireWizardPrincipals()
{
    // The call wizard window must already be built, since it is dereferenced here without a check.
    TVesselPage* page = m_fmCallWzd->vesselPage();
    page->principalNames = [this] { return m_principals->names(); };
    page->choosePrincipal = [this](const QString& name) {
        wizard::EstimateModel& model = m_estimate->model();
        std::optional<principals::Principal> principal;
        // A blank or whitespace-only name clears the principal; an unknown name returns false and
        // leaves the estimate untouched.
        if (!name.trimmed().isEmpty()) {
            principal = m_principals->find(name);
            if (!principal)
                return false;
        }
        // Every section is recalculated before the totals, so the agreed rates reach all pages at
        // once.
        model.setPrincipal(principal);
        model.calculateAllSections();
        model.refreshTotals();
        return true;
    };
    // "Send by e-mail": the proforma (and its fund request) recorded as issued, then attached.
    m_fmCallWzd->setMailCommand([this](const proforma::Proforma& sheet, bool withFunds) {
        HistoryRecorder& recorder = m_wizardProforma->recorder();
        // If preparing or storing fails, nothing is mailed; the stored id is copied into the
        // record, so the fund request is composed from the recorded proforma.
        std::optional<history::IssuedProforma> issued = recorder.prepare(sheet, history::IssueMethod::Export);
        if (!issued)
            return;
        const std::optional<qint64> id = recorder.store(*issued);
        if (!id)
            return;
        issued->id = *id;
        mailIssued(*issued, sheet, withFunds);
    });
}

void AppWindows::wireHistoryMail()
{
    m_fmHistory->mailCommand = [this](const history::IssuedProforma& issued) {
        // Mail sent from the history always carries the fund request.
        mailIssued(issued, issued.sheet(), true);
    };
    m_fmHistory->fundsCommand = [this](const history::IssuedProforma& issued) {
        // The fund request is shown in a preview over the history window rather than sent.
        QSettings settings;
        m_wizardProforma->preview(
            history::FundRequest::compose(issued, principals::PrincipalSettings(settings)), m_fmHistory);
    };
}

void AppWindows::mailIssued(const history::IssuedProforma& issued, const proforma::Proforma& sheet,
                            bool withFunds)
{
    // Settings are read at each send, so edited templates apply at once.
    QSettings settings;
    const principals::PrincipalSettings values(settings);
    // The proforma is always the first attachment; e.g. base name "Aurora" gives "Aurora.pdf" and,
    // with funds, "Aurora - request for funds.pdf".
    QList<ProformaMailer::Document> documents{{baseName(issued) + QStringLiteral(".pdf"), sheet}};
    if (withFunds)
        documents.append({baseName(issued) + QStringLiteral(" - request for funds.pdf"),
                          history::FundRequest::compose(issued, values)});
    const proforma::ProformaSource source = sourceOf(issued);
    // The subject and body are the stored templates with their placeholders filled from the issued
    // record.
    m_mailer->send(ProformaMailer::fill(values.text(QStringLiteral("MailSubject")), source),
                   ProformaMailer::fill(values.text(QStringLiteral("MailBody")), source), documents,
                   m_wizardProforma->exportOptions());
}

} // namespace tarvex::gui
