/*
 * A wizard dialog over a `calc::CallWizard`, with eleven stacked pages: the vessel page, nine
 * tariff section pages and the totals page. A step list beside them follows the current page but
 * cannot be clicked. Every navigation button first commits a value still being typed, then asks
 * the wizard's flow to move, then calls `showEstimate`. `showEstimate` refreshes every page, the
 * header, the title and the buttons from the flow and the model. `m_showing` keeps the pages'
 * change callback from re-entering that refresh. The constructor points the model's progress and
 * error callbacks at this window, and the destructor clears them.
 */
#include "TFmCallWzd.h"

#include "TFloatEdit.h"
#include "TFmExprParser.h"
#include "TFormSettings.h"
#include "TSectionPage.h"
#include "TTotalsPage.h"
#include "TVesselPage.h"

#include "calc/CallWizard.h"
#include "common/UserPrompt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvex::gui {
namespace {

using calc::WizardPage;

// One caption per stacked page, in stack order: 0 is the vessel page, 1 to 9 are the section pages
// and 10 is the totals page; "&&" stands for a shown "&".
const char* const PageCaptions[11] = {"Vessel && her call",
                                      "Port Access",
                                      "Quay",
                                      "Basin",
                                      "Pilotage",
                                      "Tugs && Mooring",
                                      "Naval Authority",
                                      "Special cases && vessels",
                                      "Port Utilities && supplies",
                                      "Agency Fees",
                                      "Totals"};

// Object names of the same eleven pages; only entries 1 to 9 are used here, for the section pages,
// through `PageNames[s + 1]`.
const char* const PageNames[11] = {"wzp_VesselPart", "wzp_PortAccess",  "wzp_Quay",      "wzp_Basin",
                                   "wzp_Pilotage",   "wzp_TugsMooring", "wzp_NavalAuth", "wzp_SpecialCases",
                                   "wzp_PortUtil",   "wzp_AgencyFees",  "wzp_Totals"};

// Captions keep "&&" for a shown "&", as button captions do; labels without a mnemonic show the text as is.
QString shown(const QString& caption)
{
    // `replace` works in place, so a copy is edited; for example "Tugs && Mooring" becomes "Tugs &
    // Mooring".
    QString t = caption;
    return t.replace(QLatin1String("&&"), QLatin1String("&"));
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Without auto-default, a focused button does not take over Enter, so Enter goes to the
    // default button that `showEstimate` chooses (Next or Finish).
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFmCallWzd::TFmCallWzd(calc::CallWizard& wizard, TFmExprParser* exprParser, QWidget* parent)
    : QDialog(parent), m_wizard(wizard), m_exprParser(exprParser)
{
    setObjectName(QStringLiteral("FmCallWzd"));
    setWindowTitle(QStringLiteral("New vessel or call (wizard)"));
    // Each page calls this when the operator changes a value, so every page and button is
    // refreshed, not only the page that changed.
    const auto changed = [this] { operatorChanged(); };

    m_stack = new QStackedWidget(this);
    m_vesselPage = new TVesselPage(wizard, changed, m_stack);
    m_stack->addWidget(m_vesselPage);
    // Section `s` (0 to 8) lands at stack index `s + 1`, and `m_sectionPages[s]` holds it;
    // `showPage` relies on this when it uses `index - 1`.
    for (int s = 0; s < 9; ++s) {
        auto* page = new TSectionPage(wizard, s, changed, m_stack);
        page->setObjectName(QLatin1String(PageNames[s + 1]));
        m_sectionPages.at(static_cast<std::size_t>(s)) = page;
        m_stack->addWidget(page);
    }
    m_totalsPage = new TTotalsPage(wizard, changed, m_stack);
    // Clicking a section's label on the totals page moves the flow to that section's page, which
    // `showEstimate` then displays.
    m_totalsPage->onSectionLabelClicked = [this](int section) {
        m_wizard.flow().goToPage(calc::WizardFlow::pageOfSection(section));
        showEstimate();
    };
    m_stack->addWidget(m_totalsPage);

    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("lstSteps"));
    m_steps->setFocusPolicy(Qt::NoFocus);
    m_steps->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list only shows where the wizard is, so mouse clicks pass through it; pages change only
    // through the flow.
    m_steps->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const char* caption : PageCaptions)
        m_steps->addItem(shown(QLatin1String(caption)));
    // The list is as wide as its longest caption plus 16 pixels.
    m_steps->setFixedWidth(m_steps->sizeHintForColumn(0) + 16);

    m_btStartPage = button(QStringLiteral("btStartPage"), QStringLiteral("<< St&art page"), this);
    m_btEndPage = button(QStringLiteral("btEndPage"), QStringLiteral("&End page >>"), this);
    m_btDebrief = button(QStringLiteral("btDebrief"), QStringLiteral("&Tariffs"), this);
    m_btBack = button(QStringLiteral("btBack"), QStringLiteral("< &Back"), this);
    m_btNext = button(QStringLiteral("btNext"), QStringLiteral("&Next >"), this);
    // Enter means Next at first; `showEstimate` moves the default to Finish on the totals page.
    m_btNext->setDefault(true);
    m_btFinish = button(QStringLiteral("btFinish"), QStringLiteral("&Finish"), this);
    m_btCancel = button(QStringLiteral("btCancel"), QStringLiteral("Cancel"), this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_btStartPage, m_btEndPage, m_btDebrief})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {m_btBack, m_btNext, m_btFinish, m_btCancel})
        buttons->addWidget(b);
    auto* body = new QHBoxLayout;
    body->addWidget(m_steps);
    body->addWidget(m_stack, 1);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeHeader());
    layout->addLayout(body, 1);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    connect(m_btNext, &QPushButton::clicked, this, &TFmCallWzd::btNextClick);
    connect(m_btBack, &QPushButton::clicked, this, &TFmCallWzd::btBackClick);
    connect(m_btFinish, &QPushButton::clicked, this, &TFmCallWzd::btFinishClick);
    // Cancel goes through the overridden `reject`, which also cancels the flow.
    connect(m_btCancel, &QPushButton::clicked, this, &TFmCallWzd::reject);
    connect(m_btStartPage, &QPushButton::clicked, this, &TFmCallWzd::btStartPageClick);
    connect(m_btEndPage, &QPushButton::clicked, this, &TFmCallWzd::btEndPageClick);
    connect(m_btDebrief, &QPushButton::clicked, this, &TFmCallWzd::btDebriefClick);

    calc::EstimateModel& model = wizard.model();
    model.markingProgress = [this](int position, int maximum, const QString& caption) {
        m_vesselPage->showMarkingProgress(position, maximum, caption);
    };
    // Without a formula check window, `showErrors` is left untouched here, and `showEstimate`
    // keeps the Debrief button disabled.
    if (m_exprParser) {
        model.showErrors = [this](const QString& caption) {
            m_exprParser->setErrors(m_wizard.model().checkLists().errors());
            m_exprParser->ShowErrors(caption);
        };
    }

    resize(860, 600);
    m_formSettings = new TFormSettings(this);
    // The window's own key in the settings store; the saved size and position, when present,
    // replace the 860 by 600 default.
    m_formSettings->KeyName = QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\FmCallWzd");
    m_formSettings->LoadWindowState();
    // The pages show the model's state before `start` is ever called.
    showEstimate();
}

TFmCallWzd::~TFmCallWzd()
{
    calc::EstimateModel& model = m_wizard.model();
    // Clearing the callbacks keeps the model from calling into this window after it has been
    // destroyed.
    model.markingProgress = nullptr;
    model.showErrors = nullptr;
}

QWidget* TFmCallWzd::makeHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("panHeader"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    // The header is painted in the base (edit field) colour rather than the window colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    header->setPalette(pal);
    m_headerTitle = new QLabel(header);
    m_headerTitle->setObjectName(QStringLiteral("lblHeaderTitle"));
    QFont bold = m_headerTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_headerTitle->setFont(bold);
    m_headerSubtitle = new QLabel(header);
    m_headerSubtitle->setObjectName(QStringLiteral("lblHeaderSubtitle"));
    m_headerSubtitle->setWordWrap(true);
    auto* layout = new QVBoxLayout(header);
    layout->addWidget(m_headerTitle);
    layout->addWidget(m_headerSubtitle);
    return header;
}

QString TFmCallWzd::runNewCall(const QString& profileToOpen)
{
    start(profileToOpen);
    exec();
    // `exec` returns only after Finish or Cancel has already told the flow how the call ended.
    return m_wizard.profileForRecentFiles();
}

void TFmCallWzd::start(const QString& profileToOpen)
{
    m_wizard.start(profileToOpen, m_sectionCaptions);
    m_totalsPage->setSectionCaptions(m_sectionCaptions);
    // Resetting this to -1 makes `showPage` treat the first page as newly entered and set the
    // focus, even when it is the page shown last time.
    m_shownPage = -1;
    showEstimate();
}

int TFmCallWzd::pageIndex() const
{
    return m_stack->currentIndex();
}

void TFmCallWzd::commitTypedValue()
{
    // A value still being typed into a focused `TFloatEdit` is committed before the flow moves, so
    // the model already holds it when the page changes.
    if (auto* edit = dynamic_cast<TFloatEdit*>(QApplication::focusWidget()))
        edit->commit();
}

void TFmCallWzd::operatorChanged()
{
    // While `showEstimate` fills the pages, their change reports are ignored, so the refresh does
    // not call itself.
    if (!m_showing)
        showEstimate();
}

void TFmCallWzd::btNextClick()
{
    commitTypedValue();
    m_wizard.flow().next();
    showEstimate();
}

void TFmCallWzd::btBackClick()
{
    commitTypedValue();
    m_wizard.flow().back();
    showEstimate();
}

void TFmCallWzd::btStartPageClick()
{
    commitTypedValue();
    m_wizard.flow().goToPage(WizardPage::VesselPart);
    showEstimate();
}

void TFmCallWzd::btEndPageClick()
{
    commitTypedValue();
    m_wizard.flow().goToPage(WizardPage::Totals);
    showEstimate();
}

void TFmCallWzd::btFinishClick()
{
    commitTypedValue();
    m_wizard.flow().finish();
    showEstimate();
    // The dialog is accepted after the final refresh, and the window state is saved after that.
    accept();
    m_formSettings->SaveWindowState();
}

// Cancel, Escape and closing the window all end up here, so the flow is cancelled before the
// dialog closes.
void TFmCallWzd::reject()
{
    m_wizard.flow().cancel();
    showEstimate();
    QDialog::reject();
    m_formSettings->SaveWindowState();
}

void TFmCallWzd::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel.
    event->ignore();
    // `reject` hides the dialog and ends `exec`, so the window closes even though the event is
    // ignored.
    reject();
}

void TFmCallWzd::btDebriefClick()
{
    // What the button does depends on the caption the flow gives now: "&Tariffs" runs the tariffs
    // command, "&Debrief" shows the calculated values in the formula check window, and "&Print"
    // prints after checking the agency fees.
    const QString caption = m_wizard.flow().debriefCaption();
    if (caption == QLatin1String("&Tariffs")) {
        if (m_tariffsCommand)
            m_tariffsCommand();
    } else if (caption == QLatin1String("&Debrief")) {
        if (!m_exprParser)
            return;
        m_wizard.flow().debrief();
        calc::EstimateModel& model = m_wizard.model();
        m_exprParser->setValues(model.checkLists().values());
        m_exprParser->ShowValues(QStringLiteral("Tariffs - Calculated values"));
        // The tariffs may have been changed and saved from the check window: calculate again.
        if (model.tariffsSaved && model.lastCalculatedSlot() >= 0)
            model.calculateSlot(model.lastCalculatedSlot());
    } else if (caption == QLatin1String("&Print") && m_printCommand) {
        calc::EstimateModel& model = m_wizard.model();
        const calc::Totals& totals = model.totals();
        // Example: agency fees of 500 adjusted to 450 trigger the question. Any answer but Yes (No
        // is the default) puts the adjusted fees back to 500, focuses that field and does not
        // print.
        if (totals.adjustedAgencyFees() < totals.agencyFees()) {
            const DialogButton answer = model.prompt().confirm(
                QStringLiteral(
                    "The adjusted fees for Agency is smaller.\r\n   Do you really make a discount for ?"
                    "\r\n\r\n    If you don't, answer by <No> and \r\n   enter your calculated "
                    "benefits now."),
                DialogButton::Yes | DialogButton::No, DialogButton::No, MessageKind::Confirmation,
                BoxStyle::ProgramBox);
            if (answer != DialogButton::Yes) {
                model.setAdjustedAgencyFees(totals.agencyFees());
                showEstimate();
                m_totalsPage->efr_AG()->setFocus();
                return;
            }
        }
        m_printCommand();
    }
    // Every command ends with a refresh, because each one can change the flow or the model.
    showEstimate();
}

void TFmCallWzd::showPage()
{
    const calc::WizardFlow& flow = m_wizard.flow();
    // The flow's page value is also the stack index and the step list row.
    const int index = static_cast<int>(flow.page());
    m_stack->setCurrentIndex(index);
    m_steps->setCurrentRow(index);
    // Focus moves only when a page is entered, so a refresh does not pull the cursor away while
    // the operator is typing on the same page.
    if (index != m_shownPage) {
        // The operator goes on typing on the page entered.
        m_shownPage = index;
        if (index == 0)
            m_vesselPage->efCallPeriod()->setFocus();
        else if (index == calc::WizardPageCount - 1)
            m_totalsPage->efr_AG()->setFocus();
        else
            m_sectionPages.at(static_cast<std::size_t>(index - 1))->firstControl()->setFocus();
    }
    if (index == 0) {
        m_headerTitle->setText(QStringLiteral("Vessel & her call particulars"));
        m_headerSubtitle->setText(QStringLiteral("Give the days of the call, the gross and net tonnage and "
                                                 "the LOA, then tick the type of vessel."));
    } else if (index == calc::WizardPageCount - 1) {
        m_headerTitle->setText(QStringLiteral("Totals"));
        m_headerSubtitle->setText(QStringLiteral(
            "Check the totals and the agency fees, then save the profile, print or export the proforma."));
    } else {
        // A section page's title comes from the flow's header for section `index - 1`, with "&&"
        // shown as "&".
        m_headerTitle->setText(shown(flow.pageHeader(index - 1)));
        m_headerSubtitle->setText(QStringLiteral(
            "Tick what the vessel will do or what applies to her; untick \"Pays\" when these fees are not to "
            "be applied."));
    }
}

void TFmCallWzd::showEstimate()
{
    m_showing = true;
    const calc::WizardFlow& flow = m_wizard.flow();
    const calc::EstimateModel& model = m_wizard.model();
    showPage();
    const QString caption = model.caption();
    // An empty model caption falls back to the wizard's default title.
    setWindowTitle(caption.isEmpty() ? QStringLiteral("New vessel or call (wizard)") : caption);
    m_vesselPage->showEstimate();
    for (TSectionPage* page : m_sectionPages)
        page->showEstimate();
    m_totalsPage->showEstimate();

    const WizardPage page = flow.page();
    // Back is off on the first page, Next is off on the totals page, and Finish is on only there.
    m_btBack->setEnabled(page != WizardPage::VesselPart);
    m_btNext->setEnabled(page != WizardPage::Totals);
    m_btFinish->setEnabled(page == WizardPage::Totals);
    m_btStartPage->setEnabled(flow.startPageEnabled());
    m_btEndPage->setEnabled(flow.endPageEnabled());
    const QString debrief = flow.debriefCaption();
    m_btDebrief->setText(debrief);
    // The command button is enabled only when what its current caption would run exists.
    if (debrief == QLatin1String("&Tariffs"))
        m_btDebrief->setEnabled(bool(m_tariffsCommand));
    else if (debrief == QLatin1String("&Print"))
        m_btDebrief->setEnabled(bool(m_printCommand));
    else
        m_btDebrief->setEnabled(m_exprParser != nullptr);
    // Enter means Next on every page except the totals page, where it means Finish.
    m_btNext->setDefault(page != WizardPage::Totals);
    m_btFinish->setDefault(page == WizardPage::Totals);
    m_showing = false;
}

} // namespace tarvex::gui
