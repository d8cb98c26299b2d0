/*
 * Runs the new-call wizard as a dialog: a stack of eleven pages (the vessel page, nine section
 * pages and the totals page) beside a display-only step list, over a header and a row of buttons.
 * Each button handler commits the value being typed, moves the wizard's flow and then calls
 * showEstimate. showEstimate rebuilds everything from the flow and the model: the page, the
 * header, the title, every page's contents, the focus on a newly entered page and the buttons'
 * states and captions. Pages report the operator's changes through a callback that redraws unless
 * a redraw is already running. The expression parser, the proforma and the mail command are
 * optional, and each is hooked into the model, the flow or the totals page as a callback capturing
 * this dialog.
 */
#include "TFmCallWzd.h"

#include "TSectionPage.h"
#include "TTotalsPage.h"
#include "TVesselPage.h"
#include "WizardProforma.h"
#include "editor/TFmExprParser.h"
#include "history/HistoryRecorder.h"
#include "settings/TFormSettings.h"
#include "widgets/TFloatEdit.h"

#include "common/UserPrompt.h"
#include "proforma/AgencyFeeCheck.h"
#include "proforma/SecondCurrency.h"
#include "wizard/CallWizard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <optional>

namespace tarvex::gui {
namespace {

using wizard::WizardPage;

// Indexed by page: the index is also the stack index and the step-list row, both set from
// flow.page() in showPage.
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

// Section page s gets entry s + 1; for example, section 0 is "wzp_PortAccess".
const char* const PageNames[11] = {"wzp_VesselPart", "wzp_PortAccess",  "wzp_Quay",      "wzp_Basin",
                                   "wzp_Pilotage",   "wzp_TugsMooring", "wzp_NavalAuth", "wzp_SpecialCases",
                                   "wzp_PortUtil",   "wzp_AgencyFees",  "wzp_Totals"};

// Captions keep "&&" for a shown "&", as button captions do; labels without a mnemonic show the text as is.
QString shown(const QString& caption)
{
    // The caption is copied because replace works in place; for example, "Tugs && Mooring" becomes
    // "Tugs & Mooring".
    QString t = caption;
    return t.replace(QLatin1String("&&"), QLatin1String("&"));
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // No button becomes the default just by having the focus; showEstimate sets the default
    // itself, Next or Finish.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFmCallWzd::TFmCallWzd(wizard::CallWizard& wizard, TFmExprParser* exprParser, QWidget* parent)
    : QDialog(parent), m_wizard(wizard), m_exprParser(exprParser)
{
    setObjectName(QStringLiteral("FmCallWzd"));
    setWindowTitle(QStringLiteral("New vessel or call (wizard)"));
    // Handed to every page, so that any change the operator makes redraws the whole estimate.
    const auto changed = [this] { operatorChanged(); };

    m_stack = new QStackedWidget(this);
    m_vesselPage = new TVesselPage(wizard, changed, m_stack);
    m_stack->addWidget(m_vesselPage);
    // Section s sits at stack index s + 1, after the vessel page at 0; the totals page is added
    // last, at index 10.
    for (int s = 0; s < 9; ++s) {
        auto* page = new TSectionPage(wizard, s, changed, m_stack);
        page->setObjectName(QLatin1String(PageNames[s + 1]));
        m_sectionPages.at(static_cast<std::size_t>(s)) = page;
        m_stack->addWidget(page);
    }
    m_totalsPage = new TTotalsPage(wizard, changed, m_stack);
    // A section label clicked on the totals page jumps to that section's page.
    connect(m_totalsPage, &TTotalsPage::sectionLabelClicked, this, [this](int section) {
        m_wizard.flow().goToPage(wizard::WizardFlow::pageOfSection(section));
        showEstimate();
    });
    m_stack->addWidget(m_totalsPage);

    m_steps = new QListWidget(this);
    m_steps->setObjectName(QStringLiteral("lstSteps"));
    // The list only shows progress: it takes no focus and no mouse input, and its current row
    // follows the page.
    m_steps->setFocusPolicy(Qt::NoFocus);
    m_steps->setSelectionMode(QAbstractItemView::SingleSelection);
    m_steps->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const char* caption : PageCaptions)
        m_steps->addItem(shown(QLatin1String(caption)));
    // Wide enough for the longest caption, with 16 pixels to spare.
    m_steps->setFixedWidth(m_steps->sizeHintForColumn(0) + 16);

    m_btStartPage = button(QStringLiteral("btStartPage"), QStringLiteral("<< St&art page"), this);
    m_btEndPage = button(QStringLiteral("btEndPage"), QStringLiteral("&End page >>"), this);
    m_btDebrief = button(QStringLiteral("btDebrief"), QStringLiteral("&Tariffs"), this);
    m_btBack = button(QStringLiteral("btBack"), QStringLiteral("< &Back"), this);
    m_btNext = button(QStringLiteral("btNext"), QStringLiteral("&Next >"), this);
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
    connect(m_btCancel, &QPushButton::clicked, this, &TFmCallWzd::reject);
    connect(m_btStartPage, &QPushButton::clicked, this, &TFmCallWzd::btStartPageClick);
    connect(m_btEndPage, &QPushButton::clicked, this, &TFmCallWzd::btEndPageClick);
    connect(m_btDebrief, &QPushButton::clicked, this, &TFmCallWzd::btDebriefClick);
    // Lets eventFilter catch a Ctrl+click on the button while its caption is "&Print".
    m_btDebrief->installEventFilter(this);

    wizard::EstimateModel& model = wizard.model();
    // These model callbacks capture this dialog, which is why the destructor clears them.
    model.markingProgress = [this](int position, int maximum, const QString& caption) {
        m_vesselPage->showMarkingProgress(position, maximum, caption);
    };
    // Without a parser, the model's error callback is left as it was.
    if (m_exprParser) {
        model.showErrors = [this](const QString& caption) {
            m_exprParser->setErrors(m_wizard.model().checkLists().errors());
            m_exprParser->ShowErrors(caption);
        };
    }

    resize(860, 600);
    m_formSettings = new TFormSettings(this);
    m_formSettings->KeyName = QStringLiteral("\\Software\\Brantok\\TVX\\1.00\\FmCallWzd");
    // The saved window state is applied before the first redraw; it is saved again on Finish and
    // on Cancel.
    m_formSettings->LoadWindowState();
    showEstimate();
}

TFmCallWzd::~TFmCallWzd()
{
    // The model and the flow are held by reference, so callbacks that capture this dialog are
    // cleared before it goes away.
    wizard::EstimateModel& model = m_wizard.model();
    model.markingProgress = nullptr;
    model.showErrors = nullptr;
    m_wizard.flow().hooks.exportProforma = nullptr;
}

void TFmCallWzd::setProforma(WizardProforma* proforma)
{
    m_proforma = proforma;
    if (proforma) {
        m_totalsPage->exportCommand = [this](int code) { exportProforma(code); };
        // Finish exports in the format chosen in the list, as the export button does.
        m_wizard.flow().hooks.exportProforma = [this] {
            // The format list's entries map to export codes starting at 1; for example, the third
            // entry gives code 3.
            exportProforma(m_totalsPage->cbfExportFormat()->currentIndex() + 1, history::IssueMethod::Finish);
        };
    } else {
        m_totalsPage->exportCommand = nullptr;
        m_wizard.flow().hooks.exportProforma = nullptr;
    }
    showEstimate();
}

void TFmCallWzd::setMailCommand(std::function<void(const proforma::Proforma& sheet, bool withFunds)> command)
{
    // A null command also clears the totals page's command; the dialog is redrawn in both cases.
    if (!command) {
        m_totalsPage->mailCommand = nullptr;
        showEstimate();
        return;
    }
    // The command is moved into the lambda; nothing is sent without a proforma or when the second
    // currency cannot be read.
    m_totalsPage->mailCommand = [this, send = std::move(command)](bool withFunds) {
        if (!m_proforma)
            return;
        // Commits any half-typed value first, so the composed sheet holds it.
        commitTypedValue();
        proforma::SecondCurrency second;
        if (!readSecondCurrency(&second))
            return;
        send(m_proforma->compose(sectionNames(), m_totalsPage->cbfProfileToSave()->currentText(), second),
             withFunds);
    };
    showEstimate();
}

// The names of the nine sections, in section order, as the totals page's labels show them.
QStringList TFmCallWzd::sectionNames() const
{
    QStringList names;
    for (int s = 0; s < 9; ++s)
        names.append(m_totalsPage->flab(s)->text());
    return names;
}

bool TFmCallWzd::readSecondCurrency(proforma::SecondCurrency* second)
{
    QString error;
    if (m_totalsPage->readSecondCurrency(second, &error))
        return true;
    // The totals page supplies the error text; every caller stops when this returns false.
    m_wizard.model().prompt().inform(MessageKind::Warning, error);
    return false;
}

void TFmCallWzd::exportProforma(int code, history::IssueMethod method)
{
    // Commits the typed value, reads the second currency, then composes and issues the sheet; each
    // failed step ends the export.
    if (!m_proforma)
        return;
    commitTypedValue();
    proforma::SecondCurrency second;
    if (!readSecondCurrency(&second))
        return;
    // A failure is told to the user by the export itself.
    static_cast<void>(m_proforma->issueAs(
        code, m_proforma->compose(sectionNames(), m_totalsPage->cbfProfileToSave()->currentText(), second),
        method));
}

// Needs m_proforma set: the Print branch of btDebriefClick checks it and commits the typed value
// before calling.
void TFmCallWzd::printProforma()
{
    proforma::SecondCurrency second;
    if (!readSecondCurrency(&second))
        return;
    m_proforma->print(
        m_proforma->compose(sectionNames(), m_totalsPage->cbfProfileToSave()->currentText(), second), this);
}

bool TFmCallWzd::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl held while the mouse is pressed on "&Print": the proforma's print options instead.
    if (watched == m_btDebrief && event->type() == QEvent::MouseButtonPress && m_proforma &&
        m_btDebrief->isEnabled() && m_wizard.flow().debriefCaption() == QLatin1String("&Print")) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press is consumed, so the button never sends clicked and a Ctrl+click opens the
        // print options without printing.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            m_proforma->editPrintOptions(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QWidget* TFmCallWzd::makeHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("panHeader"));
    header->setFrameShape(QFrame::StyledPanel);
    header->setAutoFillBackground(true);
    // Paints the header panel in the palette's base colour, set apart from the window.
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    header->setPalette(pal);
    m_headerTitle = new QLabel(header);
    m_headerTitle->setObjectName(QStringLiteral("lblHeaderTitle"));
    QFont bold = m_headerTitle->font();
    bold.setBold(true);
    // The title is bold and 1.2 times the usual size; for example, 10 points becomes 12.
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

// Whatever the dialog's result, it returns the profile the wizard offers for the recent files.
QString TFmCallWzd::runNewCall(const QString& profileToOpen)
{
    start(profileToOpen);
    exec();
    return m_wizard.profileForRecentFiles();
}

void TFmCallWzd::start(const QString& profileToOpen)
{
    // The start command runs before the principal is cleared and before the wizard starts.
    if (m_startCommand)
        m_startCommand();
    // A new call starts without a principal: the tariffs' rates until one is chosen.
    m_wizard.model().setPrincipal(std::nullopt);
    m_vesselPage->resetPrincipal();
    m_wizard.start(profileToOpen, m_sectionCaptions);
    // The captions handed to the wizard's start then go to the totals page.
    m_totalsPage->setSectionCaptions(m_sectionCaptions);
    // A rate is locked for one call: the next call does not inherit it unseen.
    m_totalsPage->clearSecondCurrency();
    if (m_proforma)
        m_proforma->recorder().newCall();
    // Makes the next redraw treat the current page as newly entered, so the focus moves to its
    // first field even though the stack already shows that page.
    m_shownPage = -1;
    showEstimate();
}

// Like start, but without the start command or the section captions; it also raises and activates
// the window, which may already be open.
void TFmCallWzd::resetOnto(const QString& profileToOpen)
{
    m_wizard.model().setPrincipal(std::nullopt);
    m_vesselPage->resetPrincipal();
    m_wizard.resetOnto(profileToOpen);
    m_totalsPage->clearSecondCurrency();
    if (m_proforma)
        m_proforma->recorder().newCall();
    m_shownPage = -1;
    showEstimate();
    raise();
    activateWindow();
}

int TFmCallWzd::pageIndex() const
{
    return m_stack->currentIndex();
}

void TFmCallWzd::commitTypedValue()
{
    // Only a focused TFloatEdit is committed; with any other widget focused, nothing happens.
    if (auto* edit = dynamic_cast<TFloatEdit*>(QApplication::focusWidget()))
        edit->commit();
}

bool TFmCallWzd::inputsUnsaved()
{
    commitTypedValue();
    return m_wizard.flow().inputsUnsaved();
}

void TFmCallWzd::operatorChanged()
{
    // A redraw updates the pages, which may report changes; the flag keeps such reports from
    // starting a second redraw inside the first.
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
    // A proforma issued on Finish is never issued at a rate the operator did not mean.
    proforma::SecondCurrency second;
    if (m_proforma && !readSecondCurrency(&second))
        return;
    // Made before the flow moves on, and stored once it has: the record of the estimate as it is finished.
    std::optional<history::IssuedProforma> issued;
    // A record is prepared only with a proforma and with export on Finish turned off.
    if (m_proforma && !m_wizard.model().settings().exportOnFinish)
        issued = m_proforma->recorder().prepare(
            m_proforma->compose(sectionNames(), m_totalsPage->cbfProfileToSave()->currentText(), second),
            history::IssueMethod::Finish);
    // On a false result the dialog stays open and the operator is put on the profile name.
    if (!m_wizard.flow().finish()) {
        // The operator keeps another vessel's profile and gives this one another name.
        showEstimate();
        m_totalsPage->focusProfileName();
        return;
    }
    // Exported on Finish, the proforma was recorded by its export; otherwise it is recorded as finished.
    if (issued)
        m_proforma->recorder().store(*issued);
    showEstimate();
    accept();
    m_formSettings->SaveWindowState();
}

void TFmCallWzd::reject()
{
    // The flow is cancelled and the dialog redrawn before the dialog closes.
    m_wizard.flow().cancel();
    showEstimate();
    QDialog::reject();
    m_formSettings->SaveWindowState();
}

void TFmCallWzd::keyPressEvent(QKeyEvent* event)
{
    // Only the Cancel key (Escape) is handled here; it asks before discarding unsaved particulars,
    // while Cancel, the close button and closeEvent reject without asking.
    if (!event->matches(QKeySequence::Cancel)) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (inputsUnsaved()) {
        const DialogButton answer = m_wizard.model().prompt().confirm(
            QStringLiteral("The particulars of this call are not saved.\r\nDo you want to discard them ?"),
            DialogButton::Yes | DialogButton::No, DialogButton::No);
        // Any answer but Yes, No being the default, keeps the dialog open.
        if (answer != DialogButton::Yes) {
            showEstimate();
            return;
        }
    }
    reject();
}

void TFmCallWzd::closeEvent(QCloseEvent* event)
{
    // Closing the window is Cancel.
    event->ignore();
    reject();
}

void TFmCallWzd::btDebriefClick()
{
    // The flow's caption picks the action: "&Tariffs" runs the tariffs command, "&Debrief" shows
    // the calculated values in the parser, and "&Print" checks the agency fees and then prints.
    const QString caption = m_wizard.flow().debriefCaption();
    if (caption == QLatin1String("&Tariffs")) {
        if (m_tariffsCommand)
            m_tariffsCommand();
    } else if (caption == QLatin1String("&Debrief")) {
        if (!m_exprParser)
            return;
        m_wizard.flow().debrief();
        wizard::EstimateModel& model = m_wizard.model();
        m_exprParser->setValues(model.checkLists().values());
        m_exprParser->setBases(model.checkLists().bases());
        // Agreed values are marked only after a slot has been calculated (the index is at least
        // 0).
        if (model.lastCalculatedSlot() >= 0)
            m_exprParser->markAgreed(model.slotResult(model.lastCalculatedSlot()).agreed);
        m_exprParser->ShowValues(QStringLiteral("Tariffs - Calculated values"));
        // The tariffs may have been changed and saved from the check window: calculate again.
        if (model.tariffsSaved && model.lastCalculatedSlot() >= 0)
            model.calculateSlot(model.lastCalculatedSlot());
    } else if (caption == QLatin1String("&Print") && m_proforma) {
        commitTypedValue();
        wizard::EstimateModel& model = m_wizard.model();
        // When the fees are not confirmed, nothing is printed and the adjusted fees are focused
        // for editing.
        if (!proforma::AgencyFeeCheck::confirm(model, model.prompt())) {
            // The adjusted fees are back to the calculated ones, for the operator to enter the benefits.
            showEstimate();
            m_totalsPage->efr_AG()->setFocus();
            m_totalsPage->efr_AG()->selectAll();
            return;
        }
        printProforma();
    }
    showEstimate();
}

void TFmCallWzd::focusEnteredPage()
{
    // The operator goes on typing on the page entered.
    const int index = m_stack->currentIndex();
    // Page 0 goes to the call period and the last page to the adjusted fees; section page i goes
    // to m_sectionPages[i - 1], so index 3 uses m_sectionPages[2].
    if (index == 0) {
        m_vesselPage->efCallPeriod()->setFocus();
    } else if (index == wizard::WizardPageCount - 1) {
        // Typing replaces the adjusted fees shown.
        m_totalsPage->efr_AG()->setFocus();
        m_totalsPage->efr_AG()->selectAll();
    } else {
        m_sectionPages.at(static_cast<std::size_t>(index - 1))->firstControl()->setFocus();
    }
}

void TFmCallWzd::showPage()
{
    const wizard::WizardFlow& flow = m_wizard.flow();
    // The flow's page value is used directly as the stack index and the list row.
    const int index = static_cast<int>(flow.page());
    m_stack->setCurrentIndex(index);
    m_steps->setCurrentRow(index);
    if (index == 0) {
        m_headerTitle->setText(QStringLiteral("Vessel & her call particulars"));
        m_headerSubtitle->setText(QStringLiteral("Give the days of the call, the gross and net tonnage and "
                                                 "the LOA, then tick the type of vessel."));
    } else if (index == wizard::WizardPageCount - 1) {
        m_headerTitle->setText(QStringLiteral("Totals"));
        m_headerSubtitle->setText(QStringLiteral(
            "Check the totals and the agency fees, then save the profile, print or export the proforma."));
    } else {
        // Section pages take their title from the flow, section index - 1.
        m_headerTitle->setText(shown(flow.pageHeader(index - 1)));
        m_headerSubtitle->setText(QStringLiteral(
            "Tick what the vessel will do or what applies to her; untick \"Pays\" when these fees are not to "
            "be applied."));
    }
}

void TFmCallWzd::showEstimate()
{
    m_showing = true;
    const wizard::WizardFlow& flow = m_wizard.flow();
    const wizard::EstimateModel& model = m_wizard.model();
    showPage();
    const QString caption = model.caption();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("New vessel or call (wizard)") : caption);
    m_vesselPage->showEstimate();
    for (TSectionPage* page : m_sectionPages)
        page->showEstimate();
    m_totalsPage->showEstimate();
    // The focus moves only when the page differs from the one last shown, so redraws while the
    // operator types do not take the focus away.
    if (m_stack->currentIndex() != m_shownPage) {
        m_shownPage = m_stack->currentIndex();
        focusEnteredPage();
    }

    const WizardPage page = flow.page();
    m_btBack->setEnabled(page != WizardPage::VesselPart);
    m_btNext->setEnabled(page != WizardPage::Totals);
    m_btFinish->setEnabled(page == WizardPage::Totals);
    m_btStartPage->setEnabled(flow.startPageEnabled());
    m_btEndPage->setEnabled(flow.endPageEnabled());
    const QString debrief = flow.debriefCaption();
    m_btDebrief->setText(debrief);
    // Each caption enables the button only when its action is available: the tariffs command, a
    // proforma, or, for any other caption, the parser.
    if (debrief == QLatin1String("&Tariffs"))
        m_btDebrief->setEnabled(bool(m_tariffsCommand));
    else if (debrief == QLatin1String("&Print"))
        m_btDebrief->setEnabled(m_proforma != nullptr);
    else
        m_btDebrief->setEnabled(m_exprParser != nullptr);
    // Enter means Next on every page but the totals page, where it means Finish.
    m_btNext->setDefault(page != WizardPage::Totals);
    m_btFinish->setDefault(page == WizardPage::Totals);
    m_showing = false;
}

} // namespace tarvex::gui
